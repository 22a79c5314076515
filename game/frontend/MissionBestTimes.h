#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The best times on the mission selection's tiles: `tileTexts[i]` reads "Best : 01:12" for
// mission i + 1, or nothing while that mission has no best time. Refreshed each time the
// screen is shown.
class MissionBestTimes : public engine::Behaviour {
 public:
  MissionBestTimes();

  void on_enable() override;

  engine::RefList<engine::Text> tileTexts{this, "tileTexts"};
};

}  // namespace game
