#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace game {

// How a rewarded video's coins arrive on a screen (the main menu's and the garage's balance):
// with the counting sound on, the text counts 0, 1, ... 70, one number every 0.05 s of game
// time, then shows the balance and the sound stops.
class CoinCountUp {
 public:
  static constexpr double kStep = 0.05;  // seconds each number shows
  static constexpr int kLast = 70;       // the last number, replaced by the balance at once

  // `show` writes a text into the screen's balance; `balance` is the text it ends on, read
  // when the count ends.
  static engine::Routine run(std::function<void(const std::string&)> show,
                             std::function<std::string()> balance, std::function<void()> sound_on,
                             std::function<void()> sound_off);
};

}  // namespace game
