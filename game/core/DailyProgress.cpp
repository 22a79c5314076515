/*
 * Works out payout, best time and streak for a finished day from a few stored integers. Only one
 * day's best is held, tied to its day, so a best for another day replaces it. The queries just
 * read; finish() is the one writer and takes the old values before storing new ones.
 */
#include "game/core/DailyProgress.h"

#include "game/core/BestTimes.h"
#include "game/core/CalendarDay.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

namespace {

int get(std::string_view key) {
  return SavedProgress::store().get_int(key);
}

// A stored day the game never writes (0, 13th months) reads as no day at all.
bool is_day(int day) {
  // The round trip through text lets parse() do the checking: 20271301 becomes "2027-13-01" and is
  // refused.
  return day > 0 && CalendarDay::parse(CalendarDay::text(day)).has_value();
}

}  // namespace

bool DailyProgress::open() {
  return SavedProgress::unlocked_missions() >= 1 || BestTimes::best(0) > 0;
}

int DailyProgress::best(int day) {
  if (get(PrefKeys::DailyBestDay) != day) return 0;
  const int b = get(PrefKeys::DailyBest);
  return b >= 1 ? b : 0;
}

bool DailyProgress::paid(int day) {
  return get(PrefKeys::DailyPaid) == day;
}

int DailyProgress::streak(int today) {
  const int last = get(PrefKeys::DailyLast);
  if (!is_day(last) || !is_day(today)) return 0;
  // Serial numbers make month ends count properly: 20270131 to 20270201 is a gap of 1, though the
  // numbers differ by 70.
  const int gap = CalendarDay::serial(today) - CalendarDay::serial(last);
  const int s = get(PrefKeys::DailyStreak);
  return (gap == 0 || gap == 1) && s >= 1 ? s : 0;
}

DailyProgress::Finish DailyProgress::finish(int day, int seconds) {
  engine::Prefs& store = SavedProgress::store();
  const int before = best(day);
  if (seconds < 1 || !is_day(day)) return {false, before, false, streak(day)};
  // Read before the day is stored as paid, or it would always be false.
  const bool due = !paid(day);
  if (due) store.set_int(PrefKeys::DailyPaid, day);
  const bool better = before == 0 || seconds < before;
  if (better) {
    store.set_int(PrefKeys::DailyBestDay, day);
    store.set_int(PrefKeys::DailyBest, seconds);
  }
  const int last = get(PrefKeys::DailyLast);
  int s = get(PrefKeys::DailyStreak);
  if (!is_day(last) || s < 1) {
    s = 1;
  } else {
    // After a streak of 4 ending on 20270103, finishing 20270104 gives 5, and finishing that day
    // again leaves 5.
    const int gap = CalendarDay::serial(day) - CalendarDay::serial(last);
    if (gap == 1)
      s += 1;
    else if (gap != 0)
      s = 1;  // a skipped day starts again; an older day played late does too
  }
  store.set_int(PrefKeys::DailyLast, day);
  store.set_int(PrefKeys::DailyStreak, s);
  return {due, better ? seconds : before, better && before != 0, s};
}

}  // namespace game
