#include "game/presentation/RepeatingTimer.h"

namespace game {

void RepeatingTimer::Register(float delay, std::function<void()> callback) {
  // A routine that ended (its callback failed, or the holder was deactivated) is started anew.
  if (IsRunning(delay)) return;
  routines_[delay] = start_routine(Repeat(delay, std::move(callback)));
}

bool RepeatingTimer::IsRunning(float delay) const {
  auto it = routines_.find(delay);
  return it != routines_.end() && it->second.running();
}

engine::Routine RepeatingTimer::Repeat(float delay, std::function<void()> callback) {
  for (;;) {
    co_await engine::wait_physics_step();
    co_await engine::wait_seconds(delay);
    callback();
  }
}

}  // namespace game
