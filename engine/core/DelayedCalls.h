#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
struct LifeToken;

// Calls scheduled by name after a delay in scaled game time (they halt at time scale 0).
// A call goes on while its owner is disabled or inactive and is dropped when the owner is
// destroyed.
class DelayedCalls {
 public:
  void add(const Object* owner, std::string name, double delay_seconds, std::function<void()> fn,
           std::uint64_t frame);
  void cancel(const Object* owner, std::string_view name);
  void cancel_all(const Object* owner);
  bool pending(const Object* owner, std::string_view name) const;
  // Runs every call that falls due in this frame, in the order they were scheduled.
  void tick(double scaled_dt, std::uint64_t frame);
  std::size_t size() const { return calls_.size(); }

 private:
  struct Call {
    const Object* owner;
    std::shared_ptr<LifeToken> owner_token;
    std::string name;
    double remaining;
    std::uint64_t since_frame;
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Call>> calls_;
};

}  // namespace engine
