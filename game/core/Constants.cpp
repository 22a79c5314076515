/*
 * Turns settings requests into saved switches with an immediate audible result. The setters write
 * through SavedProgress first, then reach the sound controller through the GameController
 * registry, so its slot must be filled beforehand. The getters read the saved switches directly.
 */
#include "game/core/Constants.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameController.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundController.h"

namespace game {

Constants::Constants() {
  bind_operation("_Set_Sound_Status", &Constants::_Set_Sound_Status);
  bind_operation("_Set_Music_Status", &Constants::_Set_Music_Status);
}

void Constants::awake() {
  engine::Engine& engine = engine::Engine::current();
  if (_instance.alive() && _instance.raw() != this) {
    engine.destroy(game_object());
    // Returning here leaves the static and the registry slot on the surviving instance.
    return;
  }
  _instance = this;
  GameController::Instance()->ref_Constants = this;
  engine.keep_across_loads(game_object());
}

void Constants::_Set_Sound_Status(int soundValue) {
  SavedProgress::set_sound(soundValue);
  GameController::Instance()->ref_soundController->_BtnSound();
}

void Constants::_Set_Music_Status(int musicValue) {
  const int stored = SavedProgress::set_music(musicValue);
  SoundController& sound = *GameController::Instance()->ref_soundController;
  // Tests the stored value, not the request: 5 is stored as 1 and stops the music.
  if (!SavedProgress::switch_is_on(stored))
    sound.ref_AudioSourceBG->stop();
  else
    sound.Play_backGroundMusic();
}

bool Constants::_Get_Sound_Status() {
  return SavedProgress::sound_on();
}

bool Constants::_Get_Music_Status() {
  return SavedProgress::music_on();
}

}  // namespace game
