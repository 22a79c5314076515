#include "game/core/SavedProgress.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/PrefKeys.h"

namespace game {

engine::Prefs& SavedProgress::store() {
  engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) throw std::logic_error("no preference store is open");
  return *prefs;
}

int SavedProgress::unlocked_missions() {
  return std::clamp(store().get_int(PrefKeys::UnlockedMissions), 0, kLastMission);
}

void SavedProgress::set_unlocked_missions(int index) {
  store().set_int(PrefKeys::UnlockedMissions, index);
}

int SavedProgress::truck_selected() {
  const int index = store().get_int(PrefKeys::TruckSelected);
  return index >= 0 && index < kTruckCount ? index : 0;
}

void SavedProgress::set_truck_selected(int index) {
  store().set_int(PrefKeys::TruckSelected, index);
}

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
