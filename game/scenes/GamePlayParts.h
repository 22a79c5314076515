#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/SoundController.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiKit.h"

namespace game {

// The gameplay scene in its pieces, each a builder of its own: the world
// (music, sun, town), the fade overlay, typewriter and minimap, the HUD, the
// driving controls, the panels, the civilians, the unloading scene, the trucks
// with their arrows and the chase camera, the missions, the briefing, the pause
// menu with the countdown, and the first mission's cutscene.
// GamePlayScene::build runs them all in that order; a later piece wires itself
// to what the earlier ones left in `parts`, so a piece needs those before it
// (the HUD needs the overlay's canvas, the panels the HUD's controls, the
// missions the panels and the trucks' camera, ...).
class GamePlayParts {
 public:
  // The loading scene, seconds from its start: the bin is lifted and tipped, the garbage falls
  // into the container, the items are hidden, and the scene ends.
  static constexpr float kLoadTip = 1.2f;
  static constexpr float kLoadHide = 3.6f;
  static constexpr float kLoadEnd = 4.4f;
  // The unloading scene at the disposal site, seconds.
  static constexpr float kUnloadEnd = 4.0f;
  // Garbage bags each truck's loading rig drops into its container.
  static constexpr int kItemsPerTruck = 5;

  // What the pieces wire together; null until the piece that makes it has run.
  struct Parts {
    SoundController* soundController = nullptr;  // the world
    engine::GameObject* canvas = nullptr;        // the HUD canvas
    engine::GameObject* typer = nullptr;         // the objective typewriter's object
    engine::Image* mapIcon = nullptr;            // the truck's icon on the minimap
    engine::GameObject* miniMap = nullptr;
    engine::GameObject* hud = nullptr;       // allUI and disableGamePlayUI
    engine::GameObject* controls = nullptr;  // GameManager.UIEnable: hidden during loading scenes
    engine::GameObject* progress = nullptr;
    engine::Slider* health = nullptr;
    engine::Slider* fuel = nullptr;
    engine::Text* healthText = nullptr;
    engine::Text* fuelText = nullptr;
    engine::Text* timerText = nullptr;
    engine::Text* coins = nullptr;
    engine::GameObject* briefing = nullptr;  // the briefing panel and its card
    engine::GameObject* briefCard = nullptr;
    engine::GameObject* objectivePanel = nullptr;
    engine::GameObject* completePanel = nullptr;
    engine::GameObject* completeCard = nullptr;
    engine::GameObject* ratePanel = nullptr;
    engine::GameObject* failPanel = nullptr;
    engine::GameObject* failCard = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* pauseCard = nullptr;
    engine::Text* totalTime = nullptr;
    engine::Text* coinsLine = nullptr;
    engine::Text* failedTime = nullptr;
    engine::Text* failCause = nullptr;
    engine::GameObject* deathSound = nullptr;
    engine::GameObject* unload = nullptr;
    engine::GameObject* chaseCamera = nullptr;
    engine::GameObject* managerObject = nullptr;   // the missions' GameManager
    engine::GameObject* briefingObject = nullptr;  // the ObjectivesScript's object
    std::shared_ptr<engine::Material> marker;      // the parking markers' material
    std::string dailyBriefing;                     // the daily route's, when it is played
  };

  GamePlayParts(engine::Scene& scene, const SceneAssets& assets);

  void build_world();
  void build_overlay_and_minimap();
  void build_hud();
  void build_controls();
  void build_panels();
  void build_civilians();
  void build_unloading();
  void build_trucks();
  void build_missions();
  void build_briefing();
  void build_pause_and_countdown();
  void build_cutscene();

  Parts parts;

 private:
  engine::Scene& scene_;
  const SceneAssets& assets_;
  UiKit ui_;
};

}  // namespace game
