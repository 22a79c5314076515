#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {

// The state of the running game as one JSON object, for `--state`, a script's `state` and the
// determinism check:
//   "scene"     the active scene's name (null before the first load)
//   "frame"     frames stepped so far
//   "prefs"     every key of PrefKeys: its int or text, null while absent
//   "statics"   the run-state statics (RunStateStatics)
//   "registry"  the GameController's counters, null while no registry exists (reading them
//               never creates one)
//   "panels"    the active panels, in creation order (see active_panels)
//   "texts"     every shown Text by "Class.field" (FieldReader::active_texts)
//   "opened"    the addresses opened so far, in order
class StateDump {
 public:
  static nlohmann::json capture();
  // A panel is an object active in the hierarchy, laid out under a canvas (it carries a
  // RectTransform), whose name contains "panel" in any letter case ("TermsPanel",
  // "rateUsPanel"). Scene builders name every screen and popup that way.
  static std::vector<std::string> active_panels();
};

}  // namespace game
