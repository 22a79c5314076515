/*
 * Plays the kept record back on the ghost object. start() reads it once, so a switch flipped or a
 * better run stored later shows only from the next start; late_update() then turns the countdown's
 * elapsed time into a pose each frame.
 */
#include "game/ghost/GhostTruck.h"

#include "game/core/RunState.h"
#include "game/ghost/GhostStore.h"

namespace game {

GhostTruck::GhostTruck() = default;

void GhostTruck::start() {
  if (GhostStore::shown())
    record_ = GhostStore::load(runstate::LevelSelection::levelNum, runstate::DailyRoute::day);
  model->set_active(false);
}

void GhostTruck::late_update() {
  if (!record_) return;
  // Before the countdown starts the ghost waits at the start, as the truck does.
  const bool running = countdown->is_active_and_enabled();
  const double t =
      running ? static_cast<double>(countdown->startTime) - runstate::TimeCounter2::timeLeft : 0.0;
  // A record of 301 poses lasts 60 s, so at 60.1 s the model is hidden.
  const bool on = t <= record_->duration();
  model->set_active(on);
  if (!on) return;
  const GhostRecord::Pose p = record_->at(t);
  transform().set_position({p.x, record_->height, p.z});
  transform().set_rotation(engine::euler_degrees(0.0f, p.yaw_degrees, 0.0f));
}

}  // namespace game
