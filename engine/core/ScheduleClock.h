#pragma once

#include <optional>

namespace engine {

// The scaled game time that timed waits and delayed calls are scheduled on (seconds).
// A timed handler (a routine resumed from a wait of seconds or a physics step, a delayed call)
// runs "at" its due time, not at the frame that noticed it: whatever it schedules counts from
// there, so a chain of waits keeps its schedule at any frame rate.
struct ScheduleClock {
  double now = 0.0;                   // scaled time of the current frame
  std::optional<double> handler_due;  // the due time of the timed handler running now
  double base() const { return handler_due.value_or(now); }
};

// Sets the clock's handler time for one handler call and puts the previous one back.
class ScheduledAt {
 public:
  ScheduledAt(ScheduleClock& clock, double due) : clock_(clock), saved_(clock.handler_due) {
    clock_.handler_due = due;
  }
  ~ScheduledAt() { clock_.handler_due = saved_; }
  ScheduledAt(const ScheduledAt&) = delete;
  ScheduledAt& operator=(const ScheduledAt&) = delete;

 private:
  ScheduleClock& clock_;
  std::optional<double> saved_;
};

}  // namespace engine
