#pragma once

namespace game {

// What completing a mission does to the saved progress and the selected mission.
//
// Completing the highest unlocked mission unlocks the next one and selects it; replaying a lower
// mission selects the one after it and unlocks nothing; a mission above the highest unlocked one
// changes nothing. Completing the last mission while it is the highest unlocked one keeps
// everything unlocked and keeps it selected: the stored progress is never reset to mission 1,
// and the gameplay scene is never asked to start a mission that does not exist.
class ProgressRule {
 public:
  struct Outcome {
    int unlockedMissions;  // the value "UnlockedMissions" holds afterwards
    int levelNum;          // the selected mission afterwards
    bool unlockedChanged;  // whether "UnlockedMissions" has to be written
  };

  // u: the highest unlocked mission; m: the mission just completed (both zero-based).
  static Outcome apply(int u, int m);

  // Applies the rule to the stored progress and LevelSelection::levelNum, writing whatever
  // changes; called once per completed mission.
  static Outcome complete_current_mission();
};

}  // namespace game
