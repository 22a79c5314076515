/*
 * Each late update pushes the controller's steering, the accumulated rolling distance and a
 * speed-based engine pitch into the rig and sound that start() looked up; without a controller it
 * does nothing.
 */
#include "game/scenes/TruckVisuals.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/vehicle/TruckController.h"
#include "game/sounds/GameSounds.h"

namespace game {

void TruckVisuals::start() {
  controller_ = game_object().get_component<engine::TruckController>();
  engine_sound_ = game_object().get_component<engine::AudioSource>();
  if (engine_sound_) engine_sound_->play();
}

void TruckVisuals::late_update() {
  if (!controller_) return;
  const float kmh = controller_->speed_kmh();
  rig.set_steering(controller_->steering_degrees());
  // Dividing km/h by 3.6 gives m/s, so 36 km/h over a 0.02 s frame adds 0.2 m; a negative speed
  // subtracts.
  rolled_ += kmh / 3.6f * static_cast<float>(engine::Time::delta());
  rig.set_rolled_distance(rolled_);
  if (engine_sound_) engine_sound_->set_pitch(GameSounds::engine_pitch(std::abs(kmh)));
}

}  // namespace game
