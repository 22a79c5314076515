/*
 * apply() decides without touching any state; complete_current_mission() feeds it the clamped
 * stored index and levelNum, then writes the outcome back.
 */
#include "game/core/ProgressRule.h"

#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"

namespace game {

ProgressRule::Outcome ProgressRule::apply(int u, int m) {
  if (m == u) {
    if (u >= SavedProgress::kLastMission) return {u, m, false};
    return {u + 1, m + 1, true};
  }
  // With u = 5 and m = 2, mission index 3 is selected; m + 1 can't exceed u here.
  if (m < u) return {u, m + 1, false};
  return {u, m, false};
}

ProgressRule::Outcome ProgressRule::complete_current_mission() {
  const Outcome out = apply(SavedProgress::unlocked_missions(), runstate::LevelSelection::levelNum);
  if (out.unlockedChanged) SavedProgress::set_unlocked_missions(out.unlockedMissions);
  runstate::LevelSelection::levelNum = out.levelNum;
  return out;
}

}  // namespace game
