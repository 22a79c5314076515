#pragma once

#include <string_view>

namespace game {

// Every key the game keeps in the persistent preference store, spelled once. Integers are 32-bit
// signed and read as 0 when absent; texts read as "". Readers that need a rule on top of the raw
// value (ownership markers, switches, clamped indices) go through SavedProgress or Coins.
struct PrefKeys {
  // Coin balance.
  static constexpr std::string_view RewardedCoins = "RewardedCoins";
  // Zero-based index of the highest unlocked mission, 0..9.
  static constexpr std::string_view UnlockedMissions = "UnlockedMissions";
  // Garage index of the chosen truck, 0..2.
  static constexpr std::string_view TruckSelected = "TruckSelected";
  // Ownership markers: truck 1 is owned when "Truck1" == 1, truck 2 when "Truck2" == 2.
  static constexpr std::string_view Truck1 = "Truck1";
  static constexpr std::string_view Truck2 = "Truck2";
  // Switches: 0 = on, anything else = off.
  static constexpr std::string_view SoundValue = "SoundValue";
  static constexpr std::string_view MusicValue = "MusicValue";
  // Text; "yes" once the player has rated the game.
  static constexpr std::string_view IsRateBtnClick = "IsRateBtnClick";
  // Last entry chosen in the simple mission list; written, never read.
  static constexpr std::string_view LevelLoad = "LevelLoad";
  // 1 once the advertising consent question has been answered.
  static constexpr std::string_view TermsShown = "TermsShown";
  // The consent answer; any value other than 0 counts as agreed.
  static constexpr std::string_view userConsent = "userConsent";

  // Added by this game beyond the original eleven, each under a key of its own.
  // "BestTime1" .. "BestTime10": a mission's best completion time in whole seconds; absent
  // (or a time no run can take: below 1 s, beyond the mission's limit) means the mission has
  // not been completed yet (BestTimes).
  static constexpr std::string_view BestTimePrefix = "BestTime";
  // Text: the render quality, "low", "medium" or "high"; absent until the desktop game has
  // measured the first mission's frames (or --quality chose one). Not on the settings screen.
  static constexpr std::string_view RenderQuality = "RenderQuality";
  // Switch (0 = on, as the sound's): short vibrations on crashes, stops and the mission's end,
  // where the machine can vibrate. Absent reads as on.
  static constexpr std::string_view Vibration = "Vibration";
  // The daily route (DailyProgress): days as yyyymmdd, times in whole seconds.
  static constexpr std::string_view DailyPaid = "DailyPaid";
  static constexpr std::string_view DailyBestDay = "DailyBestDay";
  static constexpr std::string_view DailyBest = "DailyBest";
  static constexpr std::string_view DailyLast = "DailyLast";
  static constexpr std::string_view DailyStreak = "DailyStreak";
  // Text: a mission's best finished run as a ghost record (GhostRecord, base64): "Ghost1" ..
  // "Ghost10", "GhostDaily". Int "GhostShown": 0 shows no ghost; absent or anything else shows it.
  static constexpr std::string_view GhostPrefix = "Ghost";
  static constexpr std::string_view GhostSwitch = "GhostShown";
};

}  // namespace game
