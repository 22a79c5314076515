#pragma once

#include <optional>
#include <string>

#include "game/ghost/GhostRecord.h"

namespace engine {
class Prefs;
}

namespace game {

// The best finished run of each mission and of the daily route, kept in the preference store
// as GhostRecord texts ("Ghost1" .. "Ghost10", "GhostDaily"), and the settings' "Ghost"
// switch ("GhostShown": 0 is off, anything else on). A stored text that does not decode, is of
// another mission or of another day's route counts as no record and is replaced by the next
// finished run.
class GhostStore {
 public:
  // The key of a selected-mission value (LevelSelection::levelNum): "Ghost3" for 2, "GhostDaily"
  // for the daily route; empty for anything else.
  static std::string key(int levelNum);
  // What a record of that selection is of: the mission's number, or the daily route's day.
  static std::uint32_t subject(int levelNum, int day);

  static std::optional<GhostRecord> load(int levelNum, int day);
  // Keeps `run` when there is no usable record yet or it is faster than the one kept (a tie
  // keeps the old one); true when it was kept.
  static bool offer(int levelNum, int day, const GhostRecord& run);

  // How a copy that loaded the store while another held it settles a record both changed: the
  // usable one, the later day's for the daily route, else the faster run (docs/prefs.md).
  static void install_merge_rules(engine::Prefs& prefs);

  static bool shown();
  static void set_shown(bool on);
};

}  // namespace game
