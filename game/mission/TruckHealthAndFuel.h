#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/RunState.h"

namespace game {

// Keeps the truck's health, mirrors its fuel, shows both as bars with percentage texts, and
// fails the mission: health worn down to 0 by crashes, an empty tank, or a civilian run over.
// It also owns the failure presentation GameOver, which the countdown calls at time-out. It sits
// where the truck's trigger contacts arrive (on the truck's body object).
//
// A mission fails once: after the first failure further contacts, an empty tank on later frames
// and a time-out change nothing more, so the panel animation and the freeze are not restarted.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class TruckHealthAndFuel : public engine::Behaviour, public runstate::TruckHealthAndFuel {
 public:
  // Why the mission failed, named on the failure panel's cause line.
  enum class FailureCause { None, Pedestrian, TimeUp, OutOfFuel, TooMuchDamage };
  static const char* cause_text(FailureCause cause);

  static constexpr float kFullHealth = 100.0f;    // percent
  static constexpr float kFastHitDamage = 10.0f;  // percent, at kFastHitKmh or more
  static constexpr float kSlowHitDamage = 5.0f;   // percent, at kSlowHitKmh or more
  static constexpr float kFastHitKmh = 10.0f;
  static constexpr float kSlowHitKmh = 1.0f;
  static constexpr double kCivilianGameOverDelay = 3.0;  // s from the contact to the panel
  static constexpr double kFreezeDelay = 3.5;            // s from the panel to time scale 0

  TruckHealthAndFuel();

  void awake() override;
  void on_trigger_enter(engine::Component& other) override;
  void late_update() override;

  // The failure presentation: minimap and gameplay UI hidden, the failure panel shown with its
  // animation, the music stopped, the game frozen 3.5 s later. Shown at most once. Called
  // without a cause set, by the countdown, it names the time running out.
  void GameOver();
  // Writes the failure panel's time line from the countdown's consumedTime.
  void WriteFailedTime();

  engine::Ref<engine::GameObject> disableGamePlayUI{this, "disableGamePlayUI"};
  // Health in percent.
  engine::Ref<engine::Slider> healthSlider{this, "healthSlider"};
  // The truck's fuel, unscaled: its range is expected to match the truck's tank.
  engine::Ref<engine::Slider> fuelSlider{this, "fuelSlider"};
  // The truck controller, the scene's active one when this behaviour is created.
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  engine::Ref<engine::TruckController> v3{this, "v3", true};
  engine::Ref<engine::GameObject> gameOverPanel{this, "gameOverPanel"};
  engine::Ref<engine::Text> healthStatusText{this, "healthStatusText"};
  engine::Ref<engine::Text> fuelStatusText{this, "fuelStatusText"};
  engine::Ref<engine::Text> totalFailedTime{this, "totalFailedTime"};
  // The failure panel's line naming the cause; optional.
  engine::Ref<engine::Text> failureCause{this, "failureCause", true};
  // Carries the audio source that plays a civilian's death sound.
  engine::Ref<engine::GameObject> civilianContainer{this, "civilianContainer"};
  engine::Ref<engine::GameObject> miniMap{this, "miniMap"};

 private:
  void TimeScale();
  void Fail(FailureCause cause);
  void RunOverCivilian(engine::Component& civilian);

  // Game time since the last counted contact, s.
  float timer = 0.0f;
  // Cool-down between counted "HitAble" contacts, s.
  float timeSinceLastHit = 5.0f;
  engine::Ref<engine::Animator> anim{this, "anim", true};
  engine::Ref<engine::Animator> anim2{this, "anim2", true};
  engine::Ref<engine::AudioSource> diedSound{this, "diedSound", true};
  bool failed_ = false;
  bool presented_ = false;
  FailureCause cause_ = FailureCause::None;

 public:
  FailureCause cause() const { return cause_; }
};

}  // namespace game
