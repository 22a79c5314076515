/*
 * Checks calendar arithmetic on dates packed into integers such as 20270104, then the daily
 * payout, best time and streak that are stored against such days. The progress tests start from
 * the fixture's empty store, and a finish builds on what the earlier ones left there, so their
 * steps depend on their order.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/CalendarDay.h"
#include "game/core/DailyProgress.h"

using game::CalendarDay;
using game::DailyProgress;

namespace {

struct DailyProgressTest : test::CoreFixture {};

TEST(CalendarDayTest, ParsesRealDatesOnlyAndCountsDaysAcrossMonthsAndLeapYears) {
  EXPECT_EQ(CalendarDay::parse("2027-01-04"), 20270104);
  EXPECT_EQ(CalendarDay::parse("2028-02-29"), 20280229);
  // "+027-01-04" has the right length but a sign where a digit belongs, and "1969-12-31" is the
  // day before serial 0.
  for (const char* bad :
       {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-1-04",
        "2027/01/04", "27-01-04", "", "2027-01-04x", "1969-12-31", "+027-01-04", "2027-01-0a"})
    EXPECT_FALSE(CalendarDay::parse(bad)) << bad;
  EXPECT_EQ(CalendarDay::serial(19700101), 0);
  EXPECT_EQ(CalendarDay::serial(20000301) - CalendarDay::serial(20000228), 2) << "2000 is leap";
  EXPECT_EQ(CalendarDay::next(20271231), 20280101);
  EXPECT_EQ(CalendarDay::next(20280228), 20280229);
  // Round trip for each day from 1 December 1999 to 31 December 2030; ASSERT stops at the first
  // mismatch instead of reporting thousands.
  for (int s = CalendarDay::serial(19991201); s < CalendarDay::serial(20310101); ++s)
    ASSERT_EQ(CalendarDay::serial(CalendarDay::from_serial(s)), s);
  EXPECT_EQ(CalendarDay::long_text(20270104), "4 January 2027");
}

TEST_F(DailyProgressTest, PaysOncePerDayKeepsTheDaysBestAndCountsConsecutiveDays) {
  struct Step {
    int day, seconds;
    bool paid;
    int best;
    bool beaten;
    int streak;
  };
  // A best belongs to its own day: 250 on the 5th stands although the 4th reached 180, and it
  // beats nothing because it is that day's first time.
  const Step steps[] = {
      {20270104, 200, true, 200, false, 1},   // the first finish pays
      {20270104, 230, false, 200, false, 1},  // a slower replay: no payout, best kept
      {20270104, 180, false, 180, true, 1},   // a faster replay: no payout, a new best
      {20270105, 250, true, 250, false, 2},   // the next day: paid, the streak grows
      {20270107, 240, true, 240, false, 1},   // a day skipped: the streak starts again
      {20270107, 0, false, 240, false, 1},    // no time is no finish
  };
  for (const Step& s : steps) {
    const auto f = DailyProgress::finish(s.day, s.seconds);
    EXPECT_EQ(f.paid, s.paid) << s.day << " " << s.seconds;
    EXPECT_EQ(f.best, s.best) << s.day << " " << s.seconds;
    EXPECT_EQ(f.beaten, s.beaten) << s.day << " " << s.seconds;
    EXPECT_EQ(f.streak, s.streak) << s.day << " " << s.seconds;
  }
  EXPECT_EQ(DailyProgress::best(20270104), 0) << "only the last day's best is kept";
  EXPECT_EQ(DailyProgress::streak(20270108), 1) << "yesterday's streak still stands today";
  EXPECT_EQ(DailyProgress::streak(20270109), 0) << "a missed day breaks it";
}

TEST_F(DailyProgressTest, ValuesTheGameNeverWritesReadAsNoProgress) {
  // Month 13, day 99 is no date, so the stored streak of 40 must not count, even when asked for
  // that same number.
  prefs.set_int("DailyLast", 20271399);
  prefs.set_int("DailyStreak", 40);
  // The stored day matches the one asked for below, so only the negative time can make the best
  // read as 0.
  prefs.set_int("DailyBestDay", 20270104);
  prefs.set_int("DailyBest", -3);
  EXPECT_EQ(DailyProgress::streak(20271399), 0);
  EXPECT_EQ(DailyProgress::best(20270104), 0);
  EXPECT_EQ(DailyProgress::finish(20270104, 300).streak, 1);
  // Finishing a daily route does not open the daily mode; a stored UnlockedMissions of 1 does.
  EXPECT_FALSE(DailyProgress::open());
  prefs.set_int("UnlockedMissions", 1);
  EXPECT_TRUE(DailyProgress::open());
}

}  // namespace
