#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// Reports an error that ended a handler. A MissingReference is logged once per class and field;
// any other error once per context and message.
void report_handler_error(const Object* context, std::string_view handler, std::exception_ptr e);

// How many handlers are running right now (nested); the engine holds back anything that would
// free a running handler's object (a scene load) while this is above zero.
int& handler_depth();

// Runs one handler (a lifecycle hook, a routine step, a delayed call, an event handler, a button,
// an animation event). An error thrown inside ends that handler only; the caller goes on.
// Returns false when the handler was ended by an error.
template <class F>
bool run_guarded(const Object* context, std::string_view handler, F&& f) noexcept {
  struct Depth {
    Depth() { ++handler_depth(); }
    ~Depth() { --handler_depth(); }
  } depth;
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    report_handler_error(context, handler, std::current_exception());
    return false;
  }
}

}  // namespace engine
