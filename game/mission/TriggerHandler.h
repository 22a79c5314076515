#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/RunState.h"

namespace game {

// Sits on a destination. When the truck drives into its trigger volume it tells the registry's
// LevelComplete what kind of destination this is (and, at the disposal site, which unloading
// scene to show), raises TriggerHandler::PickDestination and plays the progress bar.
//
// A destination reacts to its first truck contact only: a truck has several colliders, and each
// entering the volume before the destination is removed must not run the arrival again.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class TriggerHandler : public engine::Behaviour, public runstate::TriggerHandler {
 public:
  void start() override;
  void on_trigger_enter(engine::Component& other) override;

  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  engine::Ref<engine::GameObject> progresBarAnimatorReference{this, "progresBarAnimatorReference"};
  AnimationType animationType = AnimationType::PickGarbage;
  // The disposal site's unloading scene, inactive until shown; unused at collection points.
  engine::Ref<engine::GameObject> garbageExitAnimContainer{this, "garbageExitAnimContainer", true};

 private:
  void PickGarbage();

  engine::Ref<engine::Animator> anim{this, "anim", true};
  bool arrived_ = false;
};

}  // namespace game
