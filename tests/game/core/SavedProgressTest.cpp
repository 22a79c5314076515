/*
 * Exercises the helpers for saved progress, coins and display texts against an in-memory
 * preference store. Tests often write a key directly to set up a state, call the helper, then
 * compare its result with what the store holds. The selected mission is a static outside the
 * store, so the progress tests check it alongside the key. Each test begins with an empty store,
 * which makes an absent key the first-start case.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "CoreFixture.h"
#include "game/core/Coins.h"
#include "game/core/GameTexts.h"
#include "game/core/PrefKeys.h"
#include "game/core/ProgressRule.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"

using game::Coins;
using game::GameTexts;
using game::PrefKeys;
using game::ProgressRule;
using game::SavedProgress;
using game::runstate::LevelSelection;

namespace {

struct SavedProgressTest : test::CoreFixture {};

// Mission numbers are zero-based, and the stored value is the highest unlocked index, not a count.
// That is why 0 still means one open mission and 9 is the upper limit.
struct ProgressRow {
  int stored;
  int completed;
  int stored_after;
  int level_after;
};

TEST_F(SavedProgressTest, ProgressRuleTableAppliedToTheStore) {
  const ProgressRow rows[] = {
      {0, 0, 1, 1},  // first mission on a first start
      {4, 4, 5, 5},  // highest unlocked completed: next one unlocked and selected
      {4, 1, 4, 2},  // replay below the highest: selects the next, unlocks nothing
      {9, 9, 9, 9},  // last mission: everything stays unlocked, the last stays selected
      {0, 3, 0, 3},  // above the highest: nothing changes
  };
  // The rows share one store and one static, so both inputs are written again before each call and
  // no row depends on the one before it.
  for (const auto& r : rows) {
    SCOPED_TRACE("u=" + std::to_string(r.stored) + " m=" + std::to_string(r.completed));
    prefs.set_int(PrefKeys::UnlockedMissions, r.stored);
    LevelSelection::levelNum = r.completed;
    ProgressRule::complete_current_mission();
    EXPECT_EQ(prefs.get_int(PrefKeys::UnlockedMissions), r.stored_after);
    EXPECT_EQ(LevelSelection::levelNum, r.level_after);
  }
}

// Here the key is missing rather than stored as 0. It has to read as 0, so that completing mission
// 0 unlocks and selects mission 1.
TEST_F(SavedProgressTest, ProgressRuleOnAFirstStartCreatesTheKey) {
  ASSERT_FALSE(prefs.has_key(PrefKeys::UnlockedMissions));
  ProgressRule::complete_current_mission();
  EXPECT_EQ(prefs.get_int(PrefKeys::UnlockedMissions), 1);
  EXPECT_EQ(LevelSelection::levelNum, 1);
}

TEST_F(SavedProgressTest, ValuesTheGameNeverWritesReadSafely) {
  const struct {
    int stored;
    int unlocked;
  } missions[] = {{-3, 0}, {0, 0}, {9, 9}, {10, 9}, {INT_MAX, 9}, {INT_MIN, 0}};
  // Out-of-range missions go to the nearest limit: 10 reads as 9 and -3 as 0.
  for (const auto& c : missions) {
    prefs.set_int(PrefKeys::UnlockedMissions, c.stored);
    EXPECT_EQ(SavedProgress::unlocked_missions(), c.unlocked) << c.stored;
  }
  const struct {
    int stored;
    int truck;
  } trucks[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 0}};
  // An out-of-range truck falls back to truck 0 instead of the nearest valid one, so 3 reads as 0
  // and not as 2.
  for (const auto& c : trucks) {
    prefs.set_int(PrefKeys::TruckSelected, c.stored);
    EXPECT_EQ(SavedProgress::truck_selected(), c.truck) << c.stored;
  }

  // Completing the last mission against an out-of-range store keeps the last mission selected.
  prefs.set_int(PrefKeys::UnlockedMissions, 42);
  // The stored 42 reads as 9, so mission 9 counts as the highest unlocked one. Advancing from
  // there would select index 10, which is past the last mission.
  LevelSelection::levelNum = 9;
  ProgressRule::complete_current_mission();
  EXPECT_EQ(LevelSelection::levelNum, 9);
  EXPECT_EQ(SavedProgress::unlocked_missions(), 9);
}

TEST_F(SavedProgressTest, SwitchEncodings) {
  EXPECT_TRUE(SavedProgress::sound_on());  // absent: on
  EXPECT_TRUE(SavedProgress::music_on());

  // The encoding is inverted: 0 means on and 1 means off. The setters reduce a larger request such
  // as 5 to 1 before storing it, and return the stored value rather than the requested one.
  const struct {
    int requested;
    int stored;
  } writes[] = {{1, 1}, {5, 1}, {INT_MAX, 1}, {0, 0}};
  for (const auto& w : writes) {
    EXPECT_EQ(SavedProgress::set_sound(w.requested), w.stored);
    EXPECT_EQ(prefs.get_int(PrefKeys::SoundValue), w.stored) << w.requested;
    EXPECT_EQ(SavedProgress::set_music(w.requested), w.stored);
    EXPECT_EQ(prefs.get_int(PrefKeys::MusicValue), w.stored) << w.requested;
  }

  // Values written from outside the game: only 0 is on.
  for (int stored : {5, -1, 1}) {
    prefs.set_int(PrefKeys::SoundValue, stored);
    prefs.set_int(PrefKeys::MusicValue, stored);
    EXPECT_FALSE(SavedProgress::sound_on()) << stored;
    EXPECT_FALSE(SavedProgress::music_on()) << stored;
  }
}

// A truck is owned only when its key holds that truck's own number, so a non-zero value alone
// proves nothing. Truck 0 needs no marker and is owned from the start.
TEST_F(SavedProgressTest, TruckOwnershipMarkers) {
  EXPECT_TRUE(SavedProgress::truck_owned(0));
  EXPECT_FALSE(SavedProgress::truck_owned(1));
  EXPECT_FALSE(SavedProgress::truck_owned(2));

  prefs.set_int(PrefKeys::Truck2, 1);  // truck 1's marker under truck 2's key
  EXPECT_FALSE(SavedProgress::truck_owned(2));
  prefs.set_int(PrefKeys::Truck1, 2);
  EXPECT_FALSE(SavedProgress::truck_owned(1));

  SavedProgress::mark_truck_owned(1);
  SavedProgress::mark_truck_owned(2);
  EXPECT_EQ(prefs.get_int(PrefKeys::Truck1), 1);
  EXPECT_EQ(prefs.get_int(PrefKeys::Truck2), 2);
  EXPECT_TRUE(SavedProgress::truck_owned(1));
  EXPECT_TRUE(SavedProgress::truck_owned(2));
  EXPECT_FALSE(SavedProgress::truck_owned(3));
}

// The comparison is case-sensitive: "Yes" does not count, and mark_rated overwrites it with the
// lower-case form.
TEST_F(SavedProgressTest, RatingFlagIsExactlyYes) {
  EXPECT_FALSE(SavedProgress::rated());
  prefs.set_string(PrefKeys::IsRateBtnClick, "Yes");
  EXPECT_FALSE(SavedProgress::rated());
  SavedProgress::mark_rated();
  EXPECT_EQ(prefs.get_string(PrefKeys::IsRateBtnClick), "yes");
  EXPECT_TRUE(SavedProgress::rated());
}

TEST_F(SavedProgressTest, CoinAdditionsSaturateInsteadOfOverflowing) {
  EXPECT_EQ(Coins::add(Coins::kRewardedVideoReward), 500);
  EXPECT_EQ(prefs.get_int(PrefKeys::RewardedCoins), 500);

  // Adding 1000 here would pass INT_MAX by 900, and signed overflow is undefined in C++, so the
  // limit has to apply before an int sum is formed. The next addition starts from the limit itself
  // and must stay there.
  prefs.set_int(PrefKeys::RewardedCoins, INT_MAX - 100);
  EXPECT_EQ(Coins::add(1000), INT_MAX);
  EXPECT_EQ(Coins::add(500), INT_MAX);
  EXPECT_EQ(prefs.get_int(PrefKeys::RewardedCoins), INT_MAX);
  EXPECT_EQ(Coins::text(), "Coins : 2147483647");
}

TEST_F(SavedProgressTest, PurchaseTakesThePriceOnlyWhenTheBalanceCoversIt) {
  // One coin short of the price: the purchase is refused and the balance must stay as it was. The
  // single coin added below brings it to exactly 3000, which is enough and leaves 0.
  prefs.set_int(PrefKeys::RewardedCoins, 2999);
  EXPECT_FALSE(Coins::try_spend(Coins::kTruck1Price));
  EXPECT_EQ(prefs.get_int(PrefKeys::RewardedCoins), 2999);

  Coins::add(1);
  EXPECT_TRUE(Coins::try_spend(Coins::kTruck1Price));  // exactly the price
  EXPECT_EQ(Coins::balance(), 0);

  prefs.set_int(PrefKeys::RewardedCoins, -50);  // written from outside: shown, never clamped
  EXPECT_FALSE(Coins::try_spend(Coins::kTruck2Price));
  EXPECT_EQ(Coins::text(), "Coins : -50");
}

TEST_F(SavedProgressTest, DurationAndClockTexts) {
  // Fractions are dropped, not rounded: 119.7 becomes 119, or 1 minute 59. Minutes never carry
  // into hours, so 6000 gives 100:00. For -5, integer division truncates towards zero, leaving 0
  // minutes and a remainder of -5.
  const struct {
    double seconds;
    const char* clock;
  } cases[] = {{0, "00:00"},    {125, "02:05"},   {119.7, "01:59"}, {450, "07:30"},
               {5999, "99:59"}, {6000, "100:00"}, {-5, "00:-05"}};
  for (const auto& c : cases) EXPECT_EQ(GameTexts::clock(c.seconds), c.clock) << c.seconds;
  EXPECT_EQ(GameTexts::total_time(125), "Total Time :      02:05");
  // Converting NaN to an integer is undefined, so it has to be caught before the minutes and
  // seconds are split.
  EXPECT_EQ(GameTexts::clock(std::nan("")), "00:00");
  EXPECT_EQ(GameTexts::coins(0), "Coins : 0");
}

}  // namespace
