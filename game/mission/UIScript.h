#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The gameplay scene's pause menu. Pausing stops the countdown at once and freezes the game
// 2.5 s later, once the panel has animated in; until then the truck keeps rolling. From the
// panel the player resumes, restarts the mission, or leaves for the main menu or its settings.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class UIScript : public engine::Behaviour {
 public:
  static constexpr double kFreezeDelay = 2.5;  // s of game time from pausing to time scale 0

  UIScript();

  void awake() override;

  void PauseBtn();
  void Resume();
  void Restart();
  void MainMenu();
  void Setting();

  engine::Ref<engine::GameObject> pausePanel{this, "pausePanel"};
  engine::Ref<engine::GameObject> miniMap{this, "miniMap"};
  engine::Ref<engine::GameObject> disableGamePlayUI{this, "disableGamePlayUI"};

 private:
  void TimeScale();
  static void ButtonSound();

  engine::Ref<engine::Animator> anim{this, "anim", true};
};

}  // namespace game
