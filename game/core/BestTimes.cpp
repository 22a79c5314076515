/*
 * Keeps one whole-second record per mission in the preference store, replaced only by a faster
 * run. Reading and writing share one range check, so an out-of-range value is neither stored nor
 * reported.
 */
#include "game/core/BestTimes.h"

#include "game/core/MissionLimits.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

namespace {
bool is_mission(int index) {
  return index >= 0 && index < SavedProgress::kMissionCount;
}
}  // namespace

std::string BestTimes::key(int index) {
  return std::string(PrefKeys::BestTimePrefix) + std::to_string(index + 1);
}

bool BestTimes::possible(int index, int seconds) {
  return is_mission(index) && seconds >= 1 && seconds <= MissionLimits::seconds(index);
}

int BestTimes::best(int index) {
  if (!is_mission(index)) return 0;
  const int stored = SavedProgress::store().get_int(key(index));
  return possible(index, stored) ? stored : 0;  // a value the game never writes reads as none
}

BestTimes::Record BestTimes::record(int index, int seconds) {
  const int before = best(index);
  if (!possible(index, seconds)) return {before, false};
  if (before != 0 && seconds >= before) return {before, false};
  SavedProgress::store().set_int(key(index), seconds);
  // With 90 stored, a run of 80 returns {80, true}; as a first completion it returns {80, false}.
  return {seconds, before != 0};
}

}  // namespace game
