#pragma once

#include "engine/core/Behaviour.h"
#include "game/models/TruckModel.h"

namespace engine {
class TruckController;
class AudioSource;
}  // namespace engine

namespace game {

// Makes a truck look and sound driven: its front wheels steer with the controller, every wheel
// rolls with the distance covered, and the engine's hum follows the speed.
class TruckVisuals : public engine::Behaviour {
 public:
  game::TruckRig rig;

  void start() override;
  void late_update() override;

 private:
  engine::TruckController* controller_ = nullptr;
  engine::AudioSource* engine_sound_ = nullptr;
  float rolled_ = 0.0f;  // metres
};

}  // namespace game
