/*
 * Plays background music and button clicks through one shared audio source. On creation the
 * controller takes that source and registers itself with GameController; the later calls all act
 * on it, and those that start a sound first ask Constants whether the matching switch is on. Other
 * screens reach the click through button_click(), which finds the controller by way of the
 * registry, so they need no reference of their own.
 */
#include "game/core/SoundController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"

namespace game {

namespace {
constexpr float kCutsceneVolume = 0.2f;
constexpr float kFullVolume = 1.0f;
}  // namespace

SoundController::SoundController() {
  bind_operation("_BtnSound", &SoundController::_BtnSound);
  bind_operation("SlowVolume", &SoundController::SlowVolume);
  bind_operation("IncreaseVolume", &SoundController::IncreaseVolume);
  bind_operation("Play_backGroundMusic", &SoundController::Play_backGroundMusic);
  bind_operation("Change_Car_Music", &SoundController::Change_Car_Music);
  bind_operation("StopBG_Music", &SoundController::StopBG_Music);
}

void SoundController::awake() {
  ref_AudioSourceBG = game_object().get_component<engine::AudioSource>();
  ref_audio = ref_AudioSourceBG;
  // _instance is static and outlives a scene, so a leftover reference to a destroyed controller
  // must not count. Only another living controller makes this one give way, and it returns before
  // touching the registry.
  if (_instance.alive() && _instance.raw() != this) {
    engine::Engine::current().destroy(game_object());
    return;
  }
  _instance = this;
  GameController::Instance()->ref_soundController = this;
}

void SoundController::start() {
  GameController::Instance()->ref_soundController = this;
  if (!GameController::Instance()->ref_Constants->_Get_Music_Status()) ref_AudioSourceBG->stop();
}

void SoundController::_BtnSound() {
  const engine::Ref<Constants>& constants = GameController::Instance()->ref_Constants;
  if (constants.alive() && constants->_Get_Sound_Status()) ref_audio->play_one_shot(ButtonSound);
}

void SoundController::SlowVolume() {
  ref_AudioSourceBG->set_volume(kCutsceneVolume);
}

void SoundController::IncreaseVolume() {
  ref_AudioSourceBG->set_volume(kFullVolume);
}

void SoundController::Play_backGroundMusic() {
  if (GameController::Instance()->ref_Constants->_Get_Music_Status()) ref_AudioSourceBG->play();
}

void SoundController::Change_Car_Music() {
  // Leaving before the increment keeps the place in the track list while music is off.
  if (!GameController::Instance()->ref_Constants->_Get_Music_Status()) return;
  // An index outside carMusic is a scene set-up fault; at() ends the handler there.
  ref_AudioSourceBG->set_clip(carMusic.at(static_cast<std::size_t>(selected_Music)));
  ref_AudioSourceBG->play();
  ++selected_Music;
  // With three clips the calls play elements 1, 2, 0, 1 and so on, since selected_Music starts at
  // 1.
  if (selected_Music == static_cast<int>(carMusic.size())) selected_Music = 0;
}

void SoundController::StopBG_Music() {
  ref_AudioSourceBG->stop();
}

void button_click() {
  GameController::Instance()->ref_soundController->_BtnSound();
}

}  // namespace game
