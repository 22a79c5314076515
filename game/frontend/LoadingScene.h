#pragma once

#include <memory>
#include <string>

#include "engine/core/AsyncLoad.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// A loading screen: the first time it is shown it puts the game back to time scale 1, waits 4 s
// of game time and then loads `next_Scene` asynchronously, moving the bar on `truckMoveSlider`
// with the load's progress until the engine switches scenes by itself.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class LoadingScene : public engine::Behaviour {
 public:
  // Whether this screen loads a scene at all; without it the screen only shows itself.
  bool isGamePlay = false;
  std::string next_Scene;
  // Carries the progress bar, a Slider.
  engine::Ref<engine::GameObject> truckMoveSlider{this, "truckMoveSlider"};

  LoadingScene();

  void start() override;
  void update() override;

  void startnextScene();

 private:
  std::shared_ptr<engine::AsyncLoad> ref_Loading_Sync;
  bool canLoad = false;
};

}  // namespace game
