#pragma once

// The one place that knows where the coroutine support lives: the host compilers ship
// <coroutine>, the web toolchain's libc++ only <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(ENGINE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
