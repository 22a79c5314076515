/*
 * Takes the scene from loading to driving in three steps: awake prepares the icon, start holds the
 * truck and types the first text, and GotItBtnLevel1 either turns the page or releases everything.
 * btnClickedOnce carries the page state between the last two. By the time start runs, the
 * GameController registry must be filled and TruckSelection must have chosen its activePlayer.
 */
#include "game/mission/ObjectivesScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/DailyProgress.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"
#include "game/mission/LevelManager.h"
#include "game/mission/Require.h"
#include "game/mission/TimeCounter2.h"
#include "game/mission/TruckSelection.h"
#include "game/mission/TypeObjective.h"
#include "game/presentation/ObjectiveTextTyping.h"
#include "game/presentation/UIFader.h"

namespace game {

namespace {

// levelNum counts from 0, so 0 to 9 stand for missions 1 to 10; the daily route has its own number
// outside the per-mission objective list.
bool is_mission(int levelNum) {
  return (levelNum >= 0 && levelNum < SavedProgress::kMissionCount) ||
         levelNum == DailyProgress::kLevelNum;
}

engine::TruckController& controller_of(engine::GameObject& truck, const engine::Object& asker) {
  return require(truck.get_component<engine::TruckController>(), asker,
                 "activePlayer.TruckController");
}

}  // namespace

// The table points at this object's own strings in mission order, so objective(3) reads
// objectives_[2], and text assigned to the fields later is seen without rebuilding it.
ObjectivesScript::ObjectivesScript()
    : objectives_{&level1obj, &level2obj, &level3obj, &level4obj, &level5obj,
                  &level6obj, &level7obj, &level8obj, &level9obj, &level10obj} {
  bind_operation("GotItBtnLevel1", &ObjectivesScript::GotItBtnLevel1);
}

const std::string& ObjectivesScript::objective(int mission) const {
  return *objectives_.at(static_cast<std::size_t>(mission - 1));
}

void ObjectivesScript::awake() {
  gameManager->set_active(true);
  playerNumber = SavedProgress::truck_selected();
  if (playerNumber >= 0 && playerNumber < static_cast<int>(iconColors.size())) {
    const engine::Color& colour = iconColors[static_cast<std::size_t>(playerNumber)];
    require(mapIcon->get_component<engine::Image>(), *this, "mapIcon.Image").set_color(colour);
    require(mapIcon->get_component<engine::Outline>(), *this, "mapIcon.Outline")
        .set_effect_color(colour);
  }
  miniMap->set_active(true);
}

void ObjectivesScript::start() {
  GameController& registry = *GameController::Instance();
  registry.ref_UIFader->Fade(UIFader::FADE::FadeIn, kFadeInSeconds, 0.0f);
  // The truck's body is already frozen by TruckSelection; this keeps its engine off too.
  controller_of(*registry.ref_TruckSelection->activePlayer, *this).set_enabled(false);
  miniMap->set_active(false);
  const int levelNum = runstate::LevelSelection::levelNum;
  levelNumber = levelNum + 1;
  // With no valid mission nothing is typed, but the panel can still be confirmed: GotItBtnLevel1
  // then frees the truck without starting the countdown.
  if (!is_mission(levelNum)) return;
  if (levelNum == 0) {
    type_objective(*registry.ref_objectiveTextTyping, text);
    // True means that a second page is still to come, so the first confirm types level1obj and
    // clears the flag, and the second closes the panel. Other missions leave it false and close at
    // the first confirm.
    btnClickedOnce = true;
  } else if (levelNum == DailyProgress::kLevelNum) {
    type_objective(*registry.ref_objectiveTextTyping, dailyobj);
  } else {
    type_objective(*registry.ref_objectiveTextTyping, objective(levelNumber));
  }
}

void ObjectivesScript::GotItBtnLevel1() {
  GameController& registry = *GameController::Instance();
  engine::Engine& e = engine::Engine::current();
  e.find_object_of_type<ObjectiveTextTyping>()->StopSound();
  ObjectiveTextTyping& typer = *registry.ref_objectiveTextTyping;
  if (btnClickedOnce) {
    type_objective(typer, level1obj);
    btnClickedOnce = false;
  } else {
    // A player who closes the briefing before its text is typed out would otherwise see the
    // rest of it trail onto the cleared line below.
    if (typer.typerRef.is_set()) typer.typerRef.stop();
    objectivePanelLevel1->set_active(false);
    controller_of(*registry.ref_TruckSelection->activePlayer, *this).set_enabled(true);
    miniMap->set_active(true);
    allUI->set_active(true);
    // Without a mission there is no time limit to count down.
    if (is_mission(runstate::LevelSelection::levelNum)) {
      // The countdown is reached through LevelManager, which sits on the same object. Enabling it
      // only now keeps reading time out of the mission's limit.
      engine::GameObject& manager = e.find_object_of_type<LevelManager>()->game_object();
      require(manager.get_component<TimeCounter2>(), *this, "LevelManager.TimeCounter2")
          .set_enabled(true);
    }
    // Enabling the controller is not enough to drive off, because TruckSelection froze the body as
    // well; None lifts every constraint on it.
    engine::TruckController& truck = *e.find_object_of_type<engine::TruckController>();
    require(truck.body(), *this, "TruckController.body")
        .set_constraints(engine::RigidbodyConstraints::None);
    gameManager->set_active(true);
  }
  // The typing just started clears the widget itself before its first letter.
  typer.instructionText->set_text("");
}

}  // namespace game
