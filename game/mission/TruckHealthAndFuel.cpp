/*
 * Turns trigger contacts and the truck's fuel level into health loss and mission failure. Crashes
 * and an empty tank go through Fail, which presents the failure at once; a run-over civilian takes
 * its own path, which delays the panel. All paths, the time-out included, meet in GameOver. Two
 * flags keep them apart: failed_ stops contacts and fuel from counting again, while presented_
 * stops the panel from being shown twice, so a failure can be decided before it is presented.
 */
#include "game/mission/TruckHealthAndFuel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/GameTexts.h"
#include "game/core/SoundController.h"
#include "game/mission/Require.h"

namespace game {

namespace {

constexpr float kDeadCivilianRadius = 0.0f;  // m: the body no longer blocks the road
constexpr float kDeadCivilianHeight = 0.3f;  // m: lying flat

// Health as the bar's text: a whole number plainly ("90%"), otherwise its shortest form.
std::string percent_general(float value) {
  // Default stream formatting keeps six significant digits and drops trailing zeros, so 90.0f
  // gives "90%" and 87.5f gives "87.5%".
  std::ostringstream out;
  out << value << '%';
  return out.str();
}

std::string percent_two_decimals(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(value));
  return buf;
}

}  // namespace

const char* TruckHealthAndFuel::cause_text(FailureCause cause) {
  switch (cause) {
    case FailureCause::Pedestrian:
      return "You hit a pedestrian";
    case FailureCause::TimeUp:
      return "Time up";
    case FailureCause::OutOfFuel:
      return "Out of fuel";
    case FailureCause::TooMuchDamage:
      return "Too much damage";
    case FailureCause::None:
      break;
  }
  // Reached for None. The switch has no default, so a compiler can warn when a new cause lacks a
  // text.
  return "";
}

TruckHealthAndFuel::TruckHealthAndFuel() {
  // The bound names must match the strings given to invoke: GameOver schedules "TimeScale" by name
  // alone, without a callable.
  bind_operation("GameOver", &TruckHealthAndFuel::GameOver);
  bind_operation("TimeScale", &TruckHealthAndFuel::TimeScale);
}

void TruckHealthAndFuel::awake() {
  diedSound = civilianContainer->get_component<engine::AudioSource>();
  anim2 = gameOverPanel->get_component<engine::Animator>();
  healthSlider->set_value(kFullHealth);
  fuelSlider->set_value(kFullHealth);
  v3 = engine::Engine::current().find_object_of_type<engine::TruckController>();
}

void TruckHealthAndFuel::on_trigger_enter(engine::Component& other) {
  if (failed_) return;
  const bool obstacle = other.game_object().compare_tag("HitAble");
  const bool civilian = other.game_object().compare_tag("TrafficCar");
  // The cool-down applies to obstacles, not to civilians. As timer starts at 0, obstacle contacts
  // in the first 5 s are ignored too. A counted contact below 1 km/h costs no health but still
  // restarts the cool-down.
  if (!((timer >= timeSinceLastHit && obstacle) || civilian)) return;
  timer = 0.0f;
  if (obstacle) {
    // Backing into something hurts as much as driving into it.
    const float kmh = std::abs(v3->speed_kmh());
    float damage = 0.0f;
    if (kmh >= kFastHitKmh) {
      damage = kFastHitDamage;
    } else if (kmh >= kSlowHitKmh) {
      damage = kSlowHitDamage;
    }
    healthSlider->set_value(std::max(0.0f, healthSlider->value() - damage));
    healthStatusText->set_text(percent_general(healthSlider->value()));
    if (healthSlider->value() <= 0.0f) {
      healthSlider->set_value(0.0f);
      Fail(FailureCause::TooMuchDamage);
    }
  }
  if (civilian) RunOverCivilian(other);
}

void TruckHealthAndFuel::RunOverCivilian(engine::Component& civilian) {
  engine::GameObject& person = civilian.game_object();
  anim = person.get_component<engine::Animator>();
  anim->set_bool("IsDied", true);
  diedSound->play_one_shot(diedSound->clip());
  engine::CapsuleCollider& capsule =
      require(person.get_component<engine::CapsuleCollider>(), *this, "civilian.CapsuleCollider");
  capsule.set_radius(kDeadCivilianRadius);
  capsule.set_height(kDeadCivilianHeight);
  // A kinematic body is no longer pushed by forces or collisions, so the truck cannot shove the
  // person about.
  require(person.get_component<engine::RigidBody>(), *this, "civilian.RigidBody")
      .set_kinematic(true);
  // Sets the same state as Fail but leaves the panel to the delayed call. With the cause stored
  // now, GameOver keeps Pedestrian instead of falling back to TimeUp.
  isLevelFailed = true;
  failed_ = true;
  cause_ = FailureCause::Pedestrian;
  FeedbackEvents::pedestrianHit.raise();
  // By then the countdown has frozen and recorded this mission's time, which the panel shows
  // instead of whatever its time line held before.
  invoke("GameOver", kCivilianGameOverDelay, [this] {
    WriteFailedTime();
    GameOver();
  });
}

void TruckHealthAndFuel::late_update() {
  timer += static_cast<float>(engine::Time::delta());
  fuelSlider->set_value(v3->fuel());
  fuelStatusText->set_text(percent_two_decimals(fuelSlider->value()));
  if (fuelSlider->value() == 0.0f && !failed_) Fail(FailureCause::OutOfFuel);
}

void TruckHealthAndFuel::WriteFailedTime() {
  totalFailedTime->set_text(GameTexts::total_time(runstate::TimeCounter2::consumedTime));
}

void TruckHealthAndFuel::Fail(FailureCause cause) {
  // The cause must be stored before GameOver runs, which would otherwise take None for a time-out.
  failed_ = true;
  cause_ = cause;
  isLevelFailed = true;
  WriteFailedTime();
  // The countdown records this mission's consumedTime when it sees isLevelFailed, in its next
  // per-frame update; the line is written again once that has happened.
  invoke("WriteFailedTime", 0.0, [this] { WriteFailedTime(); });
  GameOver();
}

void TruckHealthAndFuel::GameOver() {
  if (presented_) return;
  presented_ = true;
  // Matters on the time-out path, where Fail has not run: later contacts and an empty tank must
  // not start a second failure.
  failed_ = true;
  if (cause_ == FailureCause::None) cause_ = FailureCause::TimeUp;
  if (failureCause) failureCause->set_text(cause_text(cause_));
  miniMap->set_active(false);
  disableGamePlayUI->set_active(false);
  gameOverPanel->set_active(true);
  anim2->play("LevelFailedPanelAnimation");
  GameController::Instance()->ref_soundController->ref_AudioSourceBG->stop();
  invoke("TimeScale", kFreezeDelay);
}

void TruckHealthAndFuel::TimeScale() {
  engine::Time::set_scale(0.0);
}

}  // namespace game
