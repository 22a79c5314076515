#include "game/ads/HouseAdTexts.h"

#include <string>

#include "game/core/Coins.h"
#include "game/core/SavedProgress.h"

namespace game {

engine::HouseAds::Texts HouseAdTexts::texts() {
  engine::HouseAds::Texts t;
  t.title = "Skipwagon";
  // The garage's count in words: a different count must change the text too.
  static_assert(SavedProgress::kTruckCount == 3);
  t.interstitial = "Three trucks wait in the garage. Which one will you drive?";
  t.rewarded = "Watch to the end for " + std::to_string(Coins::kRewardedVideoReward) + " coins";
  t.rewarded_early =
      "The coins come only at the end of the video. Tap X again to leave without them.";
  t.rewarded_not_given = "Video closed early: no coins were given";
  t.banner = "Skipwagon: more trucks in the garage!";
  return t;
}

}  // namespace game
