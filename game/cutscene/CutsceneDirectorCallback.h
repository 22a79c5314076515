#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelinePlayer.h"

namespace game {

// Ends a cutscene played by a timeline: when the player stops (at its end or when skipped) the
// skip control goes, the play objects appear, and 0.2 s later this object switches itself off.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class CutsceneDirectorCallback : public engine::Behaviour {
 public:
  engine::Ref<engine::TimelinePlayer> director{this, "director"};
  engine::Ref<engine::GameObject> allMat{this, "allMat"};
  engine::Ref<engine::GameObject> skipBtn{this, "skipBtn"};

  CutsceneDirectorCallback();

  void on_enable() override;
  void on_disable() override;

  // The skip control.
  void StopCuttScene();
  void OnDirectorStopped(engine::TimelinePlayer& stopped);
  void AssignDelay();
};

}  // namespace game
