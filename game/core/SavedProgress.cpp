/*
 * Reads and writes the game's saved values through the currently open preference store, and tells
 * a store how to settle keys that two running copies both changed. The accessors go through
 * store() on each call and keep no state of their own, so without an open store they throw.
 * Out-of-range values are corrected when read, not when written. The merge rules are installed on
 * the store passed in, not the current one, and use the same ownership markers as the truck
 * accessors.
 */
#include "game/core/SavedProgress.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/core/BestTimes.h"
#include "game/core/Coins.h"
#include "game/core/PrefKeys.h"

namespace game {

engine::Prefs& SavedProgress::store() {
  engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) throw std::logic_error("no preference store is open");
  return *prefs;
}

// Each rule gets the value both copies started from, this copy's value and the other's, and
// returns the one to keep.
void SavedProgress::install_merge_rules(engine::Prefs& prefs) {
  using engine::PrefValue;
  // Every rule below is for integers; a text where one belongs keeps this copy's value.
  auto ints = [](auto rule) {
    // The rule is captured by value because the store keeps it after this function returns. A
    // missing or non-integer base counts as 0, so a coin balance without a base is treated wholly
    // as this copy's gain.
    return [rule](const PrefValue* base, const PrefValue& mine, const PrefValue& theirs) {
      const auto* m = std::get_if<std::int32_t>(&mine);
      const auto* t = std::get_if<std::int32_t>(&theirs);
      if (!m || !t) return mine;
      const auto* b = base ? std::get_if<std::int32_t>(base) : nullptr;
      return PrefValue{rule(b ? *b : 0, *m, *t)};
    };
  };
  prefs.set_merge_rule(std::string(PrefKeys::RewardedCoins),
                       ints([](std::int32_t base, std::int32_t mine, std::int32_t theirs) {
                         // This copy's gains and spending since it loaded, on top of the other's.
                         const std::int32_t delta = Coins::saturating_add(mine, -base);
                         // With base 100, mine 70 and theirs 120, delta is -30 and the result 90.
                         // With mine 20 and theirs 30, delta is -80 and the sum -50, so the result
                         // is 0. A balance of theirs already below zero is kept as it is, not
                         // raised to 0.
                         const std::int32_t sum = Coins::saturating_add(theirs, delta);
                         // Spending here what the other copy spent too cannot go below nothing.
                         return delta < 0 && sum < 0 ? std::min<std::int32_t>(theirs, 0) : sum;
                       }));
  prefs.set_merge_rule(std::string(PrefKeys::UnlockedMissions),
                       ints([](std::int32_t, std::int32_t mine, std::int32_t theirs) {
                         return std::max(mine, theirs);
                       }));
  for (int m = 0; m < kMissionCount; ++m) {
    prefs.set_merge_rule(BestTimes::key(m),
                         ints([m](std::int32_t, std::int32_t mine, std::int32_t theirs) {
                           // An impossible time must be ruled out before taking the minimum, or a
                           // bogus low value would win. When both are impossible, this copy's
                           // stays.
                           if (!BestTimes::possible(m, theirs)) return mine;
                           if (!BestTimes::possible(m, mine)) return theirs;
                           return std::min(mine, theirs);
                         }));
  }
  // The owned value is captured by copy since it outlives this call. If neither copy holds the
  // marker, this copy's value stays.
  const auto marker = [&prefs, &ints](std::string_view key, std::int32_t owned) {
    prefs.set_merge_rule(std::string(key),
                         ints([owned](std::int32_t, std::int32_t mine, std::int32_t theirs) {
                           return theirs == owned ? theirs : mine;
                         }));
  };
  marker(PrefKeys::Truck1, 1);
  marker(PrefKeys::Truck2, 2);
  // The daily route's days (yyyymmdd) only move on: the later paid, finished and best day.
  for (std::string_view key :
       {PrefKeys::DailyPaid, PrefKeys::DailyLast, PrefKeys::DailyBestDay, PrefKeys::DailyStreak}) {
    // Both copies finishing a day give streaks that end on the same day: the longer one counts
    // the days the other copy did not see.
    prefs.set_merge_rule(std::string(key),
                         ints([](std::int32_t, std::int32_t mine, std::int32_t theirs) {
                           return std::max(mine, theirs);
                         }));
  }
  prefs.set_merge_rule(std::string(PrefKeys::DailyBest),
                       ints([](std::int32_t, std::int32_t mine, std::int32_t theirs) {
                         // Values below 1 count as no time and must not win the minimum: theirs 0
                         // and mine 95 give 95.
                         if (theirs < 1) return mine;
                         if (mine < 1) return theirs;
                         return std::min(mine, theirs);
                       }));
}

int SavedProgress::unlocked_missions() {
  return std::clamp(store().get_int(PrefKeys::UnlockedMissions), 0, kLastMission);
}

void SavedProgress::set_unlocked_missions(int index) {
  store().set_int(PrefKeys::UnlockedMissions, index);
}

int SavedProgress::truck_selected() {
  const int index = store().get_int(PrefKeys::TruckSelected);
  // Falls back to truck 0 instead of the nearest bound: a stored 3 reads as 0, not 2.
  return index >= 0 && index < kTruckCount ? index : 0;
}

void SavedProgress::set_truck_selected(int index) {
  store().set_int(PrefKeys::TruckSelected, index);
}

// Index 0 and unknown indices are answered without touching the store, so they work even when none
// is open.
bool SavedProgress::truck_owned(int index) {
  switch (index) {
    case 0:
      return true;
    case 1:
      return store().get_int(PrefKeys::Truck1) == 1;
    case 2:
      return store().get_int(PrefKeys::Truck2) == 2;
    default:
      return false;
  }
}

// The values written here must match those truck_owned() tests and the merge markers above, or a
// bought truck would read as not owned.
void SavedProgress::mark_truck_owned(int index) {
  if (index == 1) store().set_int(PrefKeys::Truck1, 1);
  if (index == 2) store().set_int(PrefKeys::Truck2, 2);
}

bool SavedProgress::rated() {
  return store().get_string(PrefKeys::IsRateBtnClick) == "yes";
}

void SavedProgress::mark_rated() {
  store().set_string(PrefKeys::IsRateBtnClick, "yes");
}

bool SavedProgress::sound_on() {
  return switch_is_on(store().get_int(PrefKeys::SoundValue));
}

bool SavedProgress::music_on() {
  return switch_is_on(store().get_int(PrefKeys::MusicValue));
}

bool SavedProgress::vibration_on() {
  return switch_is_on(store().get_int(PrefKeys::Vibration));
}

// A request of 3 stores 1 and reads as off, 0 stores 0 and reads as on, and -2 is stored unchanged
// and also reads as off.
int SavedProgress::set_vibration(int requested) {
  const int stored = switch_stored_value(requested);
  store().set_int(PrefKeys::Vibration, stored);
  return stored;
}

int SavedProgress::set_sound(int requested) {
  const int stored = switch_stored_value(requested);
  store().set_int(PrefKeys::SoundValue, stored);
  return stored;
}

int SavedProgress::set_music(int requested) {
  const int stored = switch_stored_value(requested);
  store().set_int(PrefKeys::MusicValue, stored);
  return stored;
}

}  // namespace game
