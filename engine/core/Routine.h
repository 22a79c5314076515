#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineRecord;

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, PhysicsStep, Routine, Until };
  Kind kind = Kind::None;
  double seconds = 0.0;                    // the wait's length in scaled seconds, for Seconds
  double due = 0.0;                        // scaled time it ends at, for Seconds
  std::uint64_t since_frame = 0;           // the frame in which the wait began
  std::shared_ptr<RoutineRecord> awaited;  // for Routine
  std::function<bool()> condition;         // for Until
};

// A handle to a started routine. It stays valid after the routine has ended (running() then
// reads false), so "stop the running one, if any" is always safe.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineRecord> rec) : rec_(std::move(rec)) {}

  // A routine was stored in this handle (it may have ended since).
  bool is_set() const { return rec_ != nullptr; }
  explicit operator bool() const { return is_set(); }
  bool running() const;
  void stop() const;
  const std::shared_ptr<RoutineRecord>& record() const { return rec_; }
  bool operator==(const RoutineHandle& o) const { return rec_ == o.rec_; }

 private:
  std::shared_ptr<RoutineRecord> rec_;
};

// A timed sequence written as a C++20 coroutine. Created by calling a function that returns
// Routine; nothing runs until a behaviour starts it, then the first step runs at once.
// A routine that is never started is discarded without running.
class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      discard();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { discard(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // `co_await other_routine()` starts it on the same behaviour and waits until it has ended.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  void discard() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. Seconds are scaled game time: they halt while the time scale is 0.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRoutine {
  RoutineHandle handle;
  bool await_ready() const { return !handle.running(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) {
  return {seconds};
}
inline WaitNextFrame next_frame() {
  return {};
}
inline WaitEndOfFrame end_of_frame() {
  return {};
}
inline WaitPhysicsStep wait_physics_step() {
  return {};
}
// Checked once per frame in the routine phase, after the first check at the await itself.
inline WaitUntil wait_until(std::function<bool()> condition) {
  return {std::move(condition)};
}
inline WaitRoutine wait_for(RoutineHandle h) {
  return {std::move(h)};
}

}  // namespace engine
