#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The daily route's tile on the mission selection: locked until mission 1 is finished, then
// "Today's route" with the streak of consecutive days and today's best on one line. Pressing it
// selects the daily route for today (LevelSelection::levelNum = DailyProgress::kLevelNum) and goes
// to the loading screen, as Start does for a mission.
class DailyTile : public engine::Behaviour {
 public:
  DailyTile();

  void on_enable() override;
  void PlayDaily();

  engine::Ref<engine::Button> button{this, "button"};
  engine::Ref<engine::Image> picture{this, "picture"};
  // "Streak: 4 days, best 02:51" (today's best, once there is one), or kLocked.
  engine::Ref<engine::Text> streakText{this, "streakText"};
  engine::Ref<engine::GameObject> disableAllUI{this, "disableAllUI"};
  engine::Ref<engine::GameObject> loadingImage{this, "loadingImage"};

  static constexpr const char* kLocked = "Finish mission 1";
};

}  // namespace game
