#pragma once

#include "engine/adsplugin/HouseAds.h"

namespace game {

// What this game's house adverts say: the game's name, the garage it advertises, the reward a
// video pays (Coins::kRewardedVideoReward).
class HouseAdTexts {
 public:
  static engine::HouseAds::Texts texts();
};

}  // namespace game
