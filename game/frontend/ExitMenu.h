#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The exit panel: the balance, three promoted games (buttons passing 1, 2 or 3), the developer
// page, quit, back to the main menu and the settings.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ExitMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> exitPanel{this, "exitPanel"};
  engine::Ref<engine::GameObject> mainMenuPanel{this, "mainMenuPanel"};
  engine::Ref<engine::GameObject> settingControlls{this, "settingControlls"};
  engine::Ref<engine::Text> TotalCoins{this, "TotalCoins"};

  ExitMenu();

  void on_enable() override;

  // Opens promoted game `id` (1 to 3) 0.1 s later; any other number opens nothing.
  void ButtonInput(int id);
  void View();
  void Exit();
  void Back();
  void Setting();

 private:
  engine::Routine ButtonPressed(int btnId);
};

}  // namespace game
