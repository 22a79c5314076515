#pragma once

namespace game {

// What finishing the daily route does to the saved progress: the payout comes once per day,
// the day's best time is kept, and the streak counts consecutive days finished. Days are
// CalendarDay numbers (yyyymmdd). Keys of their own: "DailyPaid" (the last day paid),
// "DailyBestDay" with "DailyBest" (that day's best, whole seconds), "DailyLast" (the last day
// finished) with "DailyStreak".
class DailyProgress {
 public:
  // The selected-mission value (LevelSelection::levelNum) that stands for the daily route: the
  // slot after the ten missions.
  static constexpr int kLevelNum = 10;

  struct Finish {
    bool paid;    // the payout of this run is due (the day was not paid before)
    int best;     // the day's best afterwards, whole seconds
    bool beaten;  // this run improved on an earlier best of the same day
    int streak;   // consecutive days finished, this one included
  };

  // The daily route opens once mission 1 is finished.
  static bool open();
  // A finish of `day`'s route in `seconds`; writes what changes. Runs under 1 s count as
  // nothing and change nothing.
  static Finish finish(int day, int seconds);
  // `day`'s best time, 0 when that day has none.
  static int best(int day);
  // Whether `day` was paid.
  static bool paid(int day);
  // The streak as seen on `today`: kept while the last day finished is today or yesterday,
  // 0 once a day was skipped.
  static int streak(int today);
};

}  // namespace game
