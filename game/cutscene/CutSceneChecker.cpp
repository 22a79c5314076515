/*
 * Picks the opening objects by levelNum: 0 shows the cutscene, other values the play objects.
 */
#include "game/cutscene/CutSceneChecker.h"

#include "game/core/RunState.h"

namespace game {

void CutSceneChecker::awake() {
  const bool first_mission = runstate::LevelSelection::levelNum == 0;
  cuttScene->set_active(first_mission);
  allMaterial->set_active(!first_mission);
}

}  // namespace game
