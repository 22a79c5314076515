#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Sits on the gameplay scene's object that also carries the countdown (TimeCounter2), through
// which the briefing finds and enables it; its one control returns to the menu scene.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class LevelManager : public engine::Behaviour {
 public:
  LevelManager();

  // Loads "MainMenu" at once, without a loading screen.
  void NextLevel();
};

}  // namespace game
