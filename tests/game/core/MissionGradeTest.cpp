#include <gtest/gtest.h>

#include <string>

#include "game/core/MissionGrade.h"

namespace {

using game::MissionGrade;

// The tiers' edges belong to the faster tier: exactly a third of the limit still pays 1000.
TEST(MissionGradeTest, PayoutAndStarsChangeAtAThirdAndAtHalfTheLimit) {
  struct Case {
    float taken, limit;
    int payout, stars;
  };
  const Case cases[] = {
      {1, 120, 1000, 3},  {40, 120, 1000, 3}, {41, 120, 500, 2},   {60, 120, 500, 2},
      {61, 120, 100, 1},  {120, 120, 100, 1}, {100, 300, 1000, 3}, {101, 300, 500, 2},
      {143, 360, 500, 2}, {181, 360, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.taken) + " s of " + std::to_string(c.limit));
    EXPECT_EQ(MissionGrade::payout(c.taken, c.limit), c.payout);
    EXPECT_EQ(MissionGrade::stars(c.taken, c.limit), c.stars);
  }
}

}  // namespace
