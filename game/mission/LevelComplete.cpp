/*
 * Runs a mission as a loop driven by events. PickDestination starts an arrival in TriggerCall,
 * which launches one of two coroutines, and loadGarbageAnimationEnd returns control to
 * CheckForLevelCompleteCall, which moves to the next destination or finishes. currentDestination
 * indexes the destination, camera, pose, bin and objective lists alike, and it advances once the
 * animation has ended. Finishing goes through RateUs to LevelComp, where flags keep progress and
 * payout from being applied twice.
 */
#include "game/mission/LevelComplete.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Platform.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/Coins.h"
#include "game/core/DailyProgress.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/GameTexts.h"
#include "game/core/ProgressRule.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundController.h"
#include "game/mission/AnimationHandler.h"
#include "game/mission/ArrowMove.h"
#include "game/mission/ButtonId.h"
#include "game/mission/GameManager.h"
#include "game/mission/Require.h"
#include "game/mission/TimeCounter2.h"
#include "game/mission/TriggerHandler.h"
#include "game/mission/TruckSelection.h"
#include "game/mission/TypeObjective.h"
#include "game/presentation/UIFader.h"

namespace game {

namespace {

using FADE = UIFader::FADE;

engine::RigidBody& truck_body(const engine::Object& asker) {
  auto controller = engine::Engine::current().find_object_of_type<engine::TruckController>();
  return require(controller->body(), asker, "TruckController.body");
}

engine::GameObject& active_truck() {
  return *engine::Engine::current().find_object_of_type<TruckSelection>()->activePlayer;
}

}  // namespace

LevelComplete::LevelComplete() {
  bind_operation("RateBtn", &LevelComplete::RateBtn);
  bind_operation("LaterBtn", &LevelComplete::LaterBtn);
  bind_operation("LevelComp", &LevelComplete::LevelComp);
  bind_operation("OnClicked", &LevelComplete::OnClicked);
  bind_operation("TimeScale", &LevelComplete::TimeScale);
}

void LevelComplete::awake() {
  IsCoinsAdd = true;
}

// Each mission root holds one of these, so subscribing only while enabled keeps inactive missions
// from answering the active one's events. on_disable has to remove exactly what is added here.
void LevelComplete::on_enable() {
  runstate::AnimationHandler::loadGarbageAnimationEnd.add(
      this, &LevelComplete::CheckForLevelCompleteCall);
  runstate::ButtonId::buttonAction.add(this, &LevelComplete::OnClicked);
  runstate::TriggerHandler::PickDestination.add(this, &LevelComplete::TriggerCall);
}

void LevelComplete::on_disable() {
  runstate::AnimationHandler::loadGarbageAnimationEnd.remove(
      this, &LevelComplete::CheckForLevelCompleteCall);
  runstate::ButtonId::buttonAction.remove(this, &LevelComplete::OnClicked);
  runstate::TriggerHandler::PickDestination.remove(this, &LevelComplete::TriggerCall);
}

void LevelComplete::start() {
  GameController::Instance()->ref_LevelComplete = this;
  totalCoins->set_text(std::to_string(Coins::balance()));
  destinations.at(static_cast<std::size_t>(currentDestination))->set_active(true);
  // LeaveDestination and CheckForLevelCompleteCall both use arrow, which is unset until this
  // delayed call has run, so the first arrival has to come later than that.
  invoke("AssignDelay", kArrowDelay, [this] { AssignDelay(); });
}

engine::GameObject* LevelComplete::basket(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= garbageBasket.size()) return nullptr;
  return garbageBasket.at(static_cast<std::size_t>(index)).get();
}

void LevelComplete::AssignDelay() {
  arrow = engine::Engine::current().find_object_of_type<ArrowMove>()->game_object();
  if (engine::GameObject* bin = basket(currentDestination)) bin->set_active(true);
}

// animationType must already describe this stop when PickDestination is raised. The body stays
// kinematic, so physics cannot move the truck during the scene, until CheckForLevelCompleteCall
// frees it for the next leg.
void LevelComplete::TriggerCall() {
  miniMap->set_active(false);
  truck_body(*this).set_kinematic(true);
  GameController::Instance()->ref_UIFader->Fade(FADE::FadeOut, kArrivalFadeOut, 0.0f);
  switch (animationType) {
    case GarbageAnimationType::PickGarbage:
      start_routine(SwitchControll());
      break;
    case GarbageAnimationType::ExitGarbage:
      // TimeCounter2::update sees this flag, freezes the clock, stores consumedTime for LevelComp
      // and clears the flag. The count does not resume afterwards.
      timeStop = true;
      start_routine(SwitchControll2());
      break;
    case GarbageAnimationType::None:
      break;
  }
}

void LevelComplete::LeaveDestination() {
  GameManager::instance->UIEnable->set_active(false);
  arrow->set_active(false);
  progressCircle->set_active(false);
  engine::Engine::current().destroy(*destinations.at(static_cast<std::size_t>(currentDestination)),
                                    kDestinationRemoval);
}

// The 1.2 s wait outlasts the 1 s fade-out, so the truck's jump to the loading pose and the camera
// cut happen on a dark screen. A wait shorter than the fade would show both.
engine::Routine LevelComplete::SwitchControll() {
  LeaveDestination();
  co_await engine::wait_seconds(kSceneDelay);
  GameController::Instance()->ref_UIFader->Fade(FADE::FadeIn, kSceneFadeIn, 0.0f);
  GameManager& manager = *GameManager::instance;
  // Mission 3 at its second stop reads loadPosition[2] and in it garbageLoadPosition[1]. The stop
  // index counts unloading stops too, so one lying between collection points must keep its slot in
  // the list.
  const engine::Transform& pose =
      manager.loadPosition.at(static_cast<std::size_t>(manager.LevelNumber - 1))
          .garbageLoadPosition.at(static_cast<std::size_t>(currentDestination))
          ->transform();
  engine::GameObject& truck = active_truck();
  truck.transform().set_position(pose.position());
  truck.transform().set_rotation(pose.rotation());
  if (engine::GameObject* bin = basket(currentDestination)) bin->set_active(false);
  manager.chaseCamera->set_active(false);
  garbageLoadCamera.at(static_cast<std::size_t>(currentDestination))->set_active(true);
  // Resetting the truck's loading animator starts the loading animation from its beginning.
  engine::GameObject& loader = GameController::Instance()->ref_AnimationHandler->game_object();
  engine::Animator& animator =
      require(loader.get_component<engine::Animator>(), *this, "ref_AnimationHandler.Animator");
  animator.set_enabled(true);
  animator.reset();
}

engine::Routine LevelComplete::SwitchControll2() {
  LeaveDestination();
  co_await engine::wait_seconds(kSceneDelay);
  GameController::Instance()->ref_UIFader->Fade(FADE::FadeIn, kSceneFadeIn, 0.0f);
  GameManager::instance->chaseCamera->set_active(false);
  garbageExitTruckContainer->set_active(true);
}

void LevelComplete::CheckForLevelCompleteCall() {
  if (animationType == GarbageAnimationType::PickGarbage) {
    GameManager::instance->chaseCamera->set_active(true);
    garbageLoadCamera.at(static_cast<std::size_t>(currentDestination))->set_active(false);
  }
  // currentDestination counts from 0, so with three stops the mission ends once index 2 is done (3
  // == 2 + 1). Testing after the increment would end it one stop early.
  if (totalTaskToPerform == currentDestination + 1) {
    FeedbackEvents::missionFinished.raise();
    active_truck().set_active(false);
    RateUs();
    return;
  }
  // previousDestination is the stop just left, because both indices start at 0 and are made equal
  // at the end of each pass. This brings back the bin that SwitchControll hid.
  if (engine::GameObject* bin = basket(previousDestination)) bin->set_active(true);
  currentDestination += 1;
  if (engine::GameObject* bin = basket(currentDestination)) bin->set_active(true);
  engine::GameObject& next = *destinations.at(static_cast<std::size_t>(currentDestination));
  next.set_active(true);
  arrow->set_active(true);
  require(arrow->get_component<ArrowMove>(), *this, "arrow.ArrowMove").ChangeTarget(next);
  truck_body(*this).set_kinematic(false);
  progressCircle->set_active(false);
  objectivePanelLevel->set_active(true);
  type_objective(*GameController::Instance()->ref_objectiveTextTyping,
                 destinationObjectives.at(static_cast<std::size_t>(currentDestination)));
  previousDestination = currentDestination;
}

// For a player who has not rated, nothing more happens until a button leads to LevelComp, where
// progress and coins are granted. isRatebtn keeps a repeated call from opening the prompt again.
void LevelComplete::RateUs() {
  if (SavedProgress::rated()) {
    LevelComp();
    return;
  }
  if (isRatebtn) {
    isRatebtn = false;
    rateUsPanel->set_active(true);
  }
}

void LevelComplete::OnClicked(std::string buttonData) {
  if (buttonData == "Rate") {
    RateBtn();
  } else if (buttonData == "Later") {
    LevelComp();
  }
}

void LevelComplete::RateBtn() {
  // Marked before the store page opens and whatever comes of it, so RateUs skips the prompt from
  // then on.
  SavedProgress::mark_rated();
  engine::Platform& platform = *engine::Platform::current();
  platform.open_url(platform.store_url("/store/apps/details", "id=com.Vantrel.Skipwagon"));
  LevelComp();
}

void LevelComplete::LaterBtn() {
  LevelComp();
}

void LevelComplete::LevelComp() {
  rateUsPanel->set_active(false);
  GameController::Instance()->NextLevelCalled = 1;
  // Once per completion, however many of the panel's controls lead here.
  if (!progressApplied_) {
    progressApplied_ = true;
    ProgressRule::complete_current_mission();
  }
  progressCircle->set_active(false);
  totalTime->set_text(GameTexts::total_time(runstate::TimeCounter2::consumedTime));
  if (IsCoinsAdd) {
    const float limit = engine::Engine::current().find_object_of_type<TimeCounter2>()->startTime;
    const float taken = runstate::TimeCounter2::consumedTime;
    // consumedTime holds whole seconds. With a limit of 100 s, 33 s pays 1000, 34 to 50 s pays
    // 500, and 51 s leaves addCoins at its starting value.
    if (taken <= limit / 3.0f) {
      addCoins = kFastestPayout;
    } else if (taken <= limit * 0.5f) {
      addCoins = kFastPayout;
    }
    // The daily route pays once a day; a replay races the clock only.
    const bool daily = runstate::LevelSelection::levelNum == DailyProgress::kLevelNum;
    bool pays = true;
    if (daily) {
      // Being inside the IsCoinsAdd guard, this reports a run once even when several buttons lead
      // to LevelComp.
      const DailyProgress::Finish f = DailyProgress::finish(
          runstate::DailyRoute::day, static_cast<int>(GameTexts::whole_seconds(taken)));
      pays = f.paid;
      runstate::DailyRoute::beaten = f.beaten;
    }
    if (pays) {
      Coins::add(addCoins);
      coinsText->set_text(GameTexts::coins(addCoins));
    } else {
      coinsText->set_text(kPaidToday);
    }
    IsCoinsAdd = false;
  }
  // The balance was written once in start and a payout makes it out of date, so it is blanked
  // here.
  totalCoins->set_text("");
  miniMap->set_active(false);
  disableGamePlayUI->set_active(false);
  GameController::Instance()->ref_soundController->StopBG_Music();
  levelComplete->set_active(true);
}

void LevelComplete::TimeScale() {
  engine::Time::set_scale(0.0);
}

}  // namespace game
