#include "game/cutscene/cUTsCENE.h"

#include "game/core/RunState.h"

namespace game {

cUTsCENE::cUTsCENE() {
  bind_operation("SkipCutScene", &cUTsCENE::SkipCutScene);
  bind_operation("SkipCutScene1", &cUTsCENE::SkipCutScene1);
}

void cUTsCENE::awake() {
  if (runstate::LevelSelection::levelNum + 1 > 1) SkipCutScene();
}

void cUTsCENE::start() {
  soundController->SlowVolume();
  driver_Anim = driver->get_component<engine::Animator>();
  manager_Anim = manager->get_component<engine::Animator>();
  nav = driver->get_component<engine::NavAgent>();
  ref_Level_Instruction = dialoguePanel->get_component<Level_Instruction>();
  start_routine(PlayCutScene());
}

void cUTsCENE::update() {
  if (isWalking) nav->set_destination(truckPos->transform().position());
}

void cUTsCENE::Speak(std::size_t line) {
  ref_Level_Instruction->sound = dialogueSound.at(line);
  ref_Level_Instruction->StartInstruction(dialogue.at(line));
}

engine::Routine cUTsCENE::PlayCutScene() {
  // Seconds between the steps; the comments give the time from the start of the sequence.
  co_await engine::wait_seconds(5.0);
  dialoguePanel->set_active(true);  // 5 s
  Speak(0);
  co_await engine::wait_seconds(3.0);
  manager->set_active(true);  // 8 s
  driver_Anim->set_bool("stopTalk", true);
  Speak(1);
  co_await engine::wait_seconds(7.0);
  driver_Anim->set_bool("stopTalk", false);  // 15 s
  manager_Anim->set_bool("stopChat", true);
  co_await engine::wait_seconds(1.0);
  Speak(2);  // 16 s
  co_await engine::wait_seconds(5.0);
  driver_Anim->set_bool("stopTalk", true);  // 21 s
  manager_Anim->set_bool("stopChat", false);
  Speak(3);
  co_await engine::wait_seconds(8.0);
  driver_Anim->set_bool("stopTalk", false);  // 29 s
  manager_Anim->set_bool("stopChat", true);
  Speak(4);
  co_await engine::wait_seconds(4.0);
  driver_Anim->set_trigger("walking");  // 33 s
  driver->transform().set_rotation(truckPos->transform().rotation());
  isWalking = true;
  co_await engine::wait_seconds(3.0);
  fadeImg->set_active(true);  // 36 s
  co_await engine::wait_seconds(0.9);
  SkipCutScene();  // 36.9 s
}

void cUTsCENE::SkipCutScene() {
  // Play goes on first: on a later mission this runs when the scene is created, possibly before
  // the sound controller has taken its audio source, and that must not leave play hidden.
  all_Mat->set_active(true);
  game_object().set_active(false);
  soundController->IncreaseVolume();
}

void cUTsCENE::SkipCutScene1() {
  soundController->_BtnSound();
  SkipCutScene();
}

}  // namespace game
