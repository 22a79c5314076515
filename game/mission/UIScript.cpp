/*
 * Runs the pause menu by switching the countdown flag, the gameplay UI, the minimap, the panel,
 * the music and the time scale together. The constructor binds the button handlers by name, and
 * awake has to fetch the panel's animator before the first pause plays it. Pausing queues the
 * freeze for later, and resuming undoes the whole set of changes.
 */
#include "game/mission/UIScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SoundController.h"

namespace game {

UIScript::UIScript() {
  bind_operation("PauseBtn", &UIScript::PauseBtn);
  bind_operation("Resume", &UIScript::Resume);
  bind_operation("Restart", &UIScript::Restart);
  bind_operation("MainMenu", &UIScript::MainMenu);
  bind_operation("Setting", &UIScript::Setting);
}

void UIScript::awake() {
  anim = pausePanel->get_component<engine::Animator>();
}

void UIScript::ButtonSound() {
  GameController::Instance()->ref_soundController->_BtnSound();
}

void UIScript::PauseBtn() {
  ButtonSound();
  runstate::TimeCounter2::value = 0;
  disableGamePlayUI->set_active(false);
  miniMap->set_active(false);
  pausePanel->set_active(true);
  anim->play("GamePausedPanelAnimation");
  GameController::Instance()->ref_soundController->ref_AudioSourceBG->stop();
  invoke("TimeScale", kFreezeDelay, [this] { TimeScale(); });
}

void UIScript::Resume() {
  disableGamePlayUI->set_active(true);
  runstate::TimeCounter2::value = 1;
  ButtonSound();
  miniMap->set_active(true);
  pausePanel->set_active(false);
  // A resume within 2.5 s of pausing finds the freeze still queued; left there, it would stop the
  // game after play had restarted. Later than that the scale is already 0, and the next line lifts
  // it.
  cancel_invoke("TimeScale");
  engine::Time::set_scale(1.0);
  GameController::Instance()->ref_soundController->Play_backGroundMusic();
}

void UIScript::Restart() {
  ButtonSound();
  engine::Time::set_scale(1.0);
  engine::Engine::current().load_scene("GamePlay");
}

void UIScript::MainMenu() {
  ButtonSound();
  engine::Engine::current().load_scene("MainMenu");
}

void UIScript::Setting() {
  ButtonSound();
  GameController::Instance()->settingBtnPressed = 1;
  engine::Engine::current().load_scene("MainMenu");
}

void UIScript::TimeScale() {
  engine::Time::set_scale(0.0);
}

}  // namespace game
