#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The best times on the mission selection's tiles: `tileTexts[i]` reads "Best : 01:12" for
// mission i + 1, or nothing while that mission has no best time; `gradeStars[3 i .. 3 i + 2]`
// show the grade that time earned (MissionGrade, against `missionSeconds[i]`), lit or dim,
// and `lockIcons[i]` shows while the mission is still locked. Refreshed each time the screen is
// shown.
class MissionBestTimes : public engine::Behaviour {
 public:
  MissionBestTimes();

  void on_enable() override;

  engine::RefList<engine::Text> tileTexts{this, "tileTexts"};
  // Optional: without them the tiles show the times alone.
  engine::RefList<engine::Image> gradeStars{this, "gradeStars", true};
  engine::RefList<engine::GameObject> lockIcons{this, "lockIcons", true};
  std::vector<float> missionSeconds;  // each mission's time limit, s
  engine::Color litStar{1.0f, 0.80f, 0.16f, 1.0f};
  engine::Color dimStar{0.0f, 0.0f, 0.0f, 0.3f};
};

}  // namespace game
