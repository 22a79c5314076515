#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/core/Singleton2.h"

namespace game {

class SoundController;
class Constants;
class TruckSelection;
class TruckSelection1;
class MainMenu;
class ObjectiveTextTyping;
class ObjectivesScript;
class UIFader;
class AnimationHandler;
class LevelComplete;

// The registry of the scene-wide behaviours and the per-run counters, reached as
// GameController::Instance() from anywhere, also from creation handlers. It lives on the holder
// object kept across scene loads, so both scenes see the same slots and counters for the whole
// run; nothing here is saved. Scenes must not carry a GameController of their own: one
// constructed at a scene load would take over with the initial counters.
//
// Slots never own: each behaviour writes itself in when it comes into being, and a slot goes on
// naming a behaviour of an unloaded scene (reading as not alive) until its successor registers.
// The slot types may be incomplete here; include the class's header where a slot is used.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class GameController : public Singleton2<GameController> {
 public:
  engine::Ref<SoundController> ref_soundController{this, "ref_soundController", true};
  engine::Ref<Constants> ref_Constants{this, "ref_Constants", true};
  engine::Ref<TruckSelection> ref_TruckSelection{this, "ref_TruckSelection", true};
  engine::Ref<TruckSelection1> ref_truckSelection1{this, "ref_truckSelection1", true};
  engine::Ref<MainMenu> ref_MainMenu{this, "ref_MainMenu", true};
  engine::Ref<ObjectiveTextTyping> ref_objectiveTextTyping{this, "ref_objectiveTextTyping", true};
  engine::Ref<ObjectivesScript> ref_objectivesScript{this, "ref_objectivesScript", true};
  engine::Ref<UIFader> ref_UIFader{this, "ref_UIFader", true};
  engine::Ref<AnimationHandler> ref_AnimationHandler{this, "ref_AnimationHandler", true};
  engine::Ref<LevelComplete> ref_LevelComplete{this, "ref_LevelComplete", true};

  // The screen the settings screen returns to: 1 main menu, 2 garage, 3 mission selection.
  std::int32_t switchScreen = 1;
  // 1 once a mission has been completed in this run: the menu scene opens at mission selection.
  std::int32_t NextLevelCalled = 0;
  // 1 once the pause menu's settings button was used: the menu scene opens on the settings.
  std::int32_t settingBtnPressed = 0;
  // Kept under its fixed name with the other members; nothing in the game sets or reads it.
  bool test = false;
};

}  // namespace game
