#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The main menu panel; it also decides which screen the menu scene opens on (mission selection
// after a completed mission, the settings after the pause menu's settings button). A rewarded
// video watched to the end while the panel is active pays 500 coins, counted up on screen.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class MainMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> truckSelection{this, "truckSelection"};
  engine::Ref<engine::GameObject> truckContainer{this, "truckContainer"};
  engine::Ref<engine::GameObject> mainMenu{this, "mainMenu"};
  engine::Ref<engine::GameObject> settingControlls{this, "settingControlls"};
  engine::Ref<engine::Text> TotalCoins{this, "TotalCoins"};
  engine::Ref<engine::GameObject> levelSelection{this, "levelSelection"};
  engine::Ref<engine::GameObject> exitMenu{this, "exitMenu"};
  engine::ClipPtr countingSound;

  MainMenu();

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;

  void Play();
  void Setting();
  void Exit();
  void Rate();
  void More();
  void GetCashBtn();

  // Run by the rewarded-video notification.
  void OnCashCalculate();
  void Counting_Sound();
  void Stop_Sound();

 private:
  engine::Routine AddCoins();

  engine::Ref<engine::Animator> anim{this, "anim", true};
  engine::Ref<engine::AudioSource> ac{this, "ac", true};
  std::int32_t coins = 0;
};

}  // namespace game
