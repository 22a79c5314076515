#pragma once

#include "engine/prefs/Prefs.h"

namespace game {

// The rules every behaviour applies to the saved values in the preference store: clamped
// readers for indices, the truck ownership markers, the rating flag and the two audio switches.
// Each call reads or writes the store at once; nothing is cached, so a write is seen by the very
// next read anywhere in the game.
class SavedProgress {
 public:
  static constexpr int kMissionCount = 10;
  static constexpr int kLastMission = kMissionCount - 1;  // zero-based
  static constexpr int kTruckCount = 3;

  // The open store. No store is a start-up fault: std::logic_error, which ends the handler.
  static engine::Prefs& store();

  // How a copy of the game that loaded the store while another copy held it settles the keys
  // both changed, once the other has quit (docs/prefs.md): earned progress never goes back.
  // Coins: the other's balance plus this copy's own gains and spending; unlocked missions: the
  // higher; a best time: the faster possible one; a truck: owned when either bought it; the
  // daily route's days (paid, last finished, best) and its streak: the later or longer; its best
  // time: the faster. Every other key (switches, choices) takes this copy's change, the one its
  // player sees. The ghost records' rule is GhostStore's.
  static void install_merge_rules(engine::Prefs& prefs);

  // "UnlockedMissions" as 0..9; a value the game never writes is taken as the nearest bound.
  static int unlocked_missions();
  static void set_unlocked_missions(int index);

  // "TruckSelected" as 0..2; anything else (never written by the game) reads as truck 0.
  static int truck_selected();
  static void set_truck_selected(int index);

  // Truck 0 is owned from the start; truck 1 when "Truck1" holds 1; truck 2 when "Truck2" holds
  // 2 (1 there does not count). Other indices are never owned.
  static bool truck_owned(int index);
  // Writes the truck's marker; truck 0 and unknown indices have none and change nothing.
  static void mark_truck_owned(int index);

  // Whether the player has pressed the rate button ("IsRateBtnClick" == "yes").
  static bool rated();
  static void mark_rated();

  // Switch encoding: the value stored for a request (1 or more stores 1, anything else itself)
  // and whether a stored value means "on" (exactly 0; 5 written from outside counts as off).
  static constexpr int switch_stored_value(int requested) { return requested >= 1 ? 1 : requested; }
  static constexpr bool switch_is_on(int stored) { return stored == 0; }

  static bool sound_on();
  static bool music_on();
  static bool vibration_on();
  // Each returns the value stored.
  static int set_sound(int requested);
  static int set_music(int requested);
  static int set_vibration(int requested);
};

}  // namespace game
