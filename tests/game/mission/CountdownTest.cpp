// The mission countdown: limits, the warning, time-out, the freeze and the pause.

#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/core/Time.h"

using engine::Color;
using game::runstate::LevelComplete;
using game::runstate::TimeCounter2;
using game::runstate::TruckHealthAndFuel;

namespace {

struct CountdownTest : test::MissionFixture {};

TEST_F(CountdownTest, EachMissionStartsAtItsLimit) {
  const char* shown[] = {"02:00", "05:00", "06:00", "07:00", "07:00",
                         "06:20", "06:40", "07:00", "07:20", "07:30"};
  for (int levelNum = 0; levelNum < 10; ++levelNum) {
    SCOPED_TRACE(levelNum);
    load(levelNum);
    steps(2);
    if (levelNum == 0) gotIt->click();
    gotIt->click();
    // A frozen first frame shows the limit itself; the first step at full speed takes it below.
    engine::Time::set_scale(0);
    steps(1);
    EXPECT_EQ(timerText->text(), shown[levelNum]);
    // The texts above are written out by hand, while this compares with the game's own table, so a
    // changed limit has to be changed in both places.
    EXPECT_EQ(countdown->startTime, game::TimeCounter2::kMissionSeconds[levelNum]);
    engine::Time::set_scale(1);
    steps(1);
    EXPECT_LT(TimeCounter2::timeLeft, countdown->startTime);
  }
}

TEST_F(CountdownTest, WarningColourAndTickBeginBelowTickSecondsAndStopWhenFrozen) {
  start_mission(0);
  const Color normal = timerText->color();
  // The gameplay scene warns below 15 s.
  ASSERT_EQ(countdown->tickSeconds, 15);
  // One and a half steps above the threshold: the first step leaves about 15.008 s, still normal,
  // and the second about 14.992 s, which shows as 00:14 and starts the warning.
  TimeCounter2::timeLeft = 15.0f + 1.5f * static_cast<float>(kDt);
  const std::uint64_t ticks = tick->play_serial();
  steps(1);
  EXPECT_EQ(timerText->text(), "00:15");
  EXPECT_EQ(timerText->color(), normal);
  EXPECT_EQ(tick->play_serial(), ticks);
  steps(1);
  EXPECT_EQ(timerText->text(), "00:14");
  EXPECT_EQ(timerText->color(), countdown->lastSecondsColor);
  EXPECT_TRUE(tick->is_playing());
  const std::uint64_t first = tick->play_serial();
  // 3.01 s rounds to 181 steps, one more than three whole seconds, so the third further tick is
  // safely included and a fourth is not yet due.
  seconds(3.01);
  EXPECT_EQ(tick->play_serial(), first + 3) << "once a second of game time";

  LevelComplete::timeStop = true;
  steps(1);
  // Counted after the freeze step, so only ticks from the three seconds that follow could change
  // it.
  const std::uint64_t frozen = tick->play_serial();
  seconds(3);
  EXPECT_EQ(tick->play_serial(), frozen) << "no tick behind the completion panel";
  EXPECT_EQ(timerText->color(), countdown->lastSecondsColor) << "the warning is never undone";
}

TEST_F(CountdownTest, TimeOutIsDeclaredOneStepEarlyAndFailsTheMissionOnce) {
  start_mission(0);
  TimeCounter2::timeLeft = 0.01f;  // less than one 1/60 s step
  steps(1);
  EXPECT_EQ(timerText->text(), "00:00");
  EXPECT_EQ(TimeCounter2::timeLeft, 0.01f) << "failed without reaching 0";
  EXPECT_TRUE(failPanel->active_self());
  EXPECT_FALSE(hud->active_self());
  EXPECT_FALSE(TruckHealthAndFuel::isLevelFailed) << "a time-out sets no failure flag";
  EXPECT_EQ(failedTime->text(), "Total Time :      02:00") << "the whole limit was used";
  // The two waits, 3.45 s and then 0.1 s, bracket the 3.5 s mark: time still runs after the first
  // and has stopped after the second.
  seconds(3.45);
  EXPECT_EQ(engine::Time::scale(), 1.0);
  seconds(0.1);
  EXPECT_EQ(engine::Time::scale(), 0.0) << "frozen 3.5 s after the panel";
}

TEST_F(CountdownTest, FreezeRecordsTheTimeTakenAndStopsTheCount) {
  start_mission(1);
  TimeCounter2::timeLeft = 130.5f;  // 02:10 left of 300 s
  // Raising the failure flag by hand is what triggers the freeze; the same step clears it again,
  // as checked below.
  TruckHealthAndFuel::isLevelFailed = true;
  steps(1);
  // The time taken is recorded in whole seconds: 300 less the 130 s that the clock shows as 02:10,
  // not 169.5.
  EXPECT_EQ(TimeCounter2::consumedTime, 170.0f);
  EXPECT_EQ(TimeCounter2::value, 0);
  EXPECT_FALSE(TruckHealthAndFuel::isLevelFailed);
  EXPECT_FALSE(LevelComplete::timeStop);
  EXPECT_EQ(timerText->text(), "02:10") << "the routine redraws after the freeze step";
  // Two more seconds of running frames must change neither the time left nor the time recorded.
  seconds(2);
  EXPECT_EQ(TimeCounter2::timeLeft, 130.5f);
  EXPECT_EQ(TimeCounter2::consumedTime, 170.0f);
}

}  // namespace
