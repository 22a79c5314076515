#pragma once

#include <array>
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"
#include "game/mission/LoadPosition.h"

namespace game {

// The mission start of the gameplay scene: puts the truck at the selected mission's start pose
// and activates that mission's content root, whose LevelComplete then runs the mission. It also
// holds what the destination sequence borrows: the chase camera, the gameplay UI root and the
// loading poses. The live one is GameManager::instance.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class GameManager : public engine::Behaviour, public runstate::GameManager {
 public:
  static constexpr int kMissionCount = SavedProgress::kMissionCount;

  GameManager();

  void awake() override;
  void start() override;

  // Hidden by the destination sequence while a loading or unloading scene plays.
  engine::Ref<engine::GameObject> UIEnable{this, "UIEnable"};
  engine::Ref<engine::GameObject> chaseCamera{this, "chaseCamera"};
  // The truck of this mission, taken from TruckSelection at the first frame.
  engine::Ref<engine::GameObject> truck{this, "truck", true};
  // One record per mission, mission 1 first. A deque, so a record never moves once added.
  std::deque<LoadPosition> loadPosition;

  // Start poses (world position and rotation) of missions 1 to 10.
  engine::Ref<engine::GameObject> level1_startingPostition{this, "level1_startingPostition"};
  engine::Ref<engine::GameObject> level2_startingPostition{this, "level2_startingPostition"};
  engine::Ref<engine::GameObject> level3_startingPostition{this, "level3_startingPostition"};
  engine::Ref<engine::GameObject> level4_startingPostition{this, "level4_startingPostition"};
  engine::Ref<engine::GameObject> level5_startingPostition{this, "level5_startingPostition"};
  engine::Ref<engine::GameObject> level6_startingPostition{this, "level6_startingPostition"};
  engine::Ref<engine::GameObject> level7_startingPostition{this, "level7_startingPostition"};
  engine::Ref<engine::GameObject> level8_startingPostition{this, "level8_startingPostition"};
  engine::Ref<engine::GameObject> level9_startingPostition{this, "level9_startingPostition"};
  engine::Ref<engine::GameObject> level10_startingPostition{this, "level10_startingPostition"};

  // Content roots of missions 1 to 10, inactive until their mission starts.
  engine::Ref<engine::GameObject> level1_destination{this, "level1_destination"};
  engine::Ref<engine::GameObject> level2_destination{this, "level2_destination"};
  engine::Ref<engine::GameObject> level3_destination{this, "level3_destination"};
  engine::Ref<engine::GameObject> level4_destination{this, "level4_destination"};
  engine::Ref<engine::GameObject> level5_destination{this, "level5_destination"};
  engine::Ref<engine::GameObject> level6_destination{this, "level6_destination"};
  engine::Ref<engine::GameObject> level7_destination{this, "level7_destination"};
  engine::Ref<engine::GameObject> level8_destination{this, "level8_destination"};
  engine::Ref<engine::GameObject> level9_destination{this, "level9_destination"};
  engine::Ref<engine::GameObject> level10_destination{this, "level10_destination"};

  // The daily route's start pose and content root, built only when it is the one to play.
  engine::Ref<engine::GameObject> daily_startingPostition{this, "daily_startingPostition", true};
  engine::Ref<engine::GameObject> daily_destination{this, "daily_destination", true};

  // The mission number counted from 1 (levelNum + 1), set at the first frame.
  int LevelNumber = 0;

  // Mission n's (1..10) start pose and content root.
  engine::Ref<engine::GameObject>& startingPosition(int mission);
  engine::Ref<engine::GameObject>& destinationRoot(int mission);

 private:
  std::array<engine::Ref<engine::GameObject>*, kMissionCount> starts_;
  std::array<engine::Ref<engine::GameObject>*, kMissionCount> roots_;
};

}  // namespace game
