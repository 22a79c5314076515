/*
 * Plays the count as a coroutine that touches the screen and the sound only through the caller's
 * callbacks.
 */
#include "game/frontend/CoinCountUp.h"

namespace game {

engine::Routine CoinCountUp::run(std::function<void(const std::string&)> show,
                                 std::function<std::string()> balance,
                                 std::function<void()> sound_on, std::function<void()> sound_off) {
  sound_on();
  // Both ends count, so this makes 71 waits of 0.05 s, about 3.55 s in all.
  for (int n = 0; n <= kLast; ++n) {
    co_await engine::wait_seconds(kStep);
    show(std::to_string(n));
  }
  show(balance());
  sound_off();
}

}  // namespace game
