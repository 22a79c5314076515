#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/BestTimes.h"
#include "game/core/GameTexts.h"
#include "game/core/SavedProgress.h"

using game::BestTimes;

namespace {

struct BestTimesTest : test::CoreFixture {};

TEST_F(BestTimesTest, AFasterRunReplacesTheRecordAndSaysItBeatIt) {
  struct Step {
    int seconds;
    int best_after;
    bool beaten;
  };
  // Mission 3 (index 2) from a fresh store: a first time is a record but beats nothing; a
  // slower run or a tie keeps the record; a faster one beats it.
  for (const Step& s : {Step{95, 95, false}, Step{120, 95, false}, Step{95, 95, false},
                        Step{72, 72, true}, Step{0, 72, false}, Step{-4, 72, false}}) {
    const auto r = BestTimes::record(2, s.seconds);
    EXPECT_EQ(r.best, s.best_after) << s.seconds;
    EXPECT_EQ(r.beaten, s.beaten) << s.seconds;
    EXPECT_EQ(prefs.get_int("BestTime3"), s.best_after) << "saved at once";
  }
  EXPECT_EQ(BestTimes::best(2), 72);
  EXPECT_EQ(BestTimes::best(3), 0) << "each mission keeps its own";
  EXPECT_FALSE(prefs.has_key("BestTime4"));
  EXPECT_EQ(game::GameTexts::best_time(BestTimes::best(2)), "Best : 01:12");
}

TEST_F(BestTimesTest, KeysAndValuesTheGameNeverWrites) {
  EXPECT_EQ(BestTimes::key(0), "BestTime1");
  EXPECT_EQ(BestTimes::key(9), "BestTime10");
  for (int index : {-1, game::SavedProgress::kMissionCount}) {
    EXPECT_EQ(BestTimes::record(index, 50).best, 0) << index;
    EXPECT_EQ(BestTimes::best(index), 0) << index;
  }
  EXPECT_FALSE(prefs.has_key("BestTime0"));
  EXPECT_FALSE(prefs.has_key("BestTime11"));
  // Edited from outside: a time no run can take (below 1 s, or beyond the mission's limit of
  // 120 s) counts as no record, and the next run, however slow, replaces it.
  for (int stored : {-30, 0, 121, 2147483647}) {
    SCOPED_TRACE(stored);
    prefs.set_int("BestTime1", stored);
    EXPECT_EQ(BestTimes::best(0), 0);
    const auto r = BestTimes::record(0, 119);
    EXPECT_EQ(r.best, 119);
    EXPECT_FALSE(r.beaten);
    EXPECT_EQ(prefs.get_int("BestTime1"), 119);
  }
  prefs.set_int("BestTime1", 120);  // the whole limit is a time a run can take
  EXPECT_EQ(BestTimes::best(0), 120);
}

}  // namespace
