#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScheduleClock.h"

namespace engine {

class Object;
struct LifeToken;

// Calls scheduled by name after a delay in scaled game time (they halt at time scale 0).
// A call goes on while its owner is disabled or inactive and is dropped when the owner is
// destroyed. The delay counts from the clock's base: a call scheduled by a timed handler is
// due that long after the handler's own due time.
class DelayedCalls {
 public:
  explicit DelayedCalls(ScheduleClock& clock) : clock_(clock) {}

  void add(const Object* owner, std::string name, double delay_seconds, std::function<void()> fn,
           std::uint64_t frame);
  void cancel(const Object* owner, std::string_view name);
  void cancel_all(const Object* owner);
  bool pending(const Object* owner, std::string_view name) const;
  // Runs every call that falls due by the clock's time, in the order they were scheduled; a
  // call that a call scheduled and that is already due (after a long frame) runs after them.
  void tick(std::uint64_t frame);
  std::size_t size() const { return calls_.size(); }

 private:
  struct Call {
    const Object* owner;
    std::shared_ptr<LifeToken> owner_token;
    std::string name;
    double due;  // scaled seconds
    bool zero;   // a delay of 0 runs in the next frame
    std::uint64_t since_frame;
    std::function<void()> fn;
    bool cancelled = false;
  };
  ScheduleClock& clock_;
  std::vector<std::shared_ptr<Call>> calls_;
};

}  // namespace engine
