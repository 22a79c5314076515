#include "game/cutscene/CutsceneDirectorCallback.h"

#include "engine/core/Log.h"

namespace game {

namespace {
constexpr double kSwitchOffDelay = 0.2;  // seconds of game time after the stop
}  // namespace

CutsceneDirectorCallback::CutsceneDirectorCallback() {
  bind_operation("StopCuttScene", &CutsceneDirectorCallback::StopCuttScene);
  bind_operation("AssignDelay", &CutsceneDirectorCallback::AssignDelay);
}

void CutsceneDirectorCallback::on_enable() {
  director->stopped.add(this, &CutsceneDirectorCallback::OnDirectorStopped);
}

void CutsceneDirectorCallback::on_disable() {
  // The player may be gone already when the scene is torn down.
  if (engine::TimelinePlayer* player = director.get_if())
    player->stopped.remove(this, &CutsceneDirectorCallback::OnDirectorStopped);
}

void CutsceneDirectorCallback::StopCuttScene() {
  director->stop();
  skipBtn->set_active(false);
  allMat->set_active(true);
}

void CutsceneDirectorCallback::OnDirectorStopped(engine::TimelinePlayer& stopped) {
  // Already stopped when the notification comes; stopping again does nothing.
  stopped.stop();
  skipBtn->set_active(false);
  allMat->set_active(true);
  if (&stopped == director.get_if())
    engine::Log::info(stopped.game_object().name() + " is now stopped");
  invoke("AssignDelay", kSwitchOffDelay);
}

void CutsceneDirectorCallback::AssignDelay() {
  game_object().set_active(false);
}

}  // namespace game
