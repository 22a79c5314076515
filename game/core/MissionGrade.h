#pragma once

namespace game {

// How well a mission was completed, from the time it took against its limit: the payout rule
// (at most a third of the limit pays 1000 coins, at most half 500, slower the starting 100) and
// the grade a tile shows for it, 3, 2 or 1 stars for those three tiers.
struct MissionGrade {
  static constexpr int kFastestPayout = 1000;
  static constexpr int kFastPayout = 500;
  static constexpr int kSlowPayout = 100;

  // Seconds taken and the mission's limit in seconds.
  static constexpr int payout(float taken, float limit) {
    return taken <= limit / 3.0f   ? kFastestPayout
           : taken <= limit * 0.5f ? kFastPayout
                                   : kSlowPayout;
  }
  static constexpr int stars(float taken, float limit) {
    const int p = payout(taken, limit);
    return p == kFastestPayout ? 3 : p == kFastPayout ? 2 : 1;
  }
};

}  // namespace game
