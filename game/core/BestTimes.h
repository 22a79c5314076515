#pragma once

#include <string>

namespace game {

// Each mission's best completion time, the time the completion panel shows, in whole seconds,
// kept in the preference store under "BestTime1" .. "BestTime10" (keys of their own: the
// original values keep theirs). Read and written at once, like SavedProgress.
class BestTimes {
 public:
  struct Record {
    int best = 0;         // s after the run; 0: none
    bool beaten = false;  // the run improved on an earlier best
  };

  // The key of mission `index` (zero-based, as levelNum): "BestTime1" for 0.
  static std::string key(int index);
  // 0 when the mission has no best time, or `index` names no mission. A stored time no run can
  // take (below 1 s, beyond the mission's limit) is none: the next completion replaces it.
  static int best(int index);
  // Whether `seconds` is a time a completion of mission `index` can take.
  static bool possible(int index, int seconds);
  // A completion of mission `index` in `seconds`: stored when it is the first or faster than
  // the best (a tie keeps the old record). Times below 1 s and unknown missions change nothing.
  static Record record(int index, int seconds);
};

}  // namespace game
