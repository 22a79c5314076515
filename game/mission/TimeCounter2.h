#pragma once

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/MissionLimits.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"

namespace game {

// The mission countdown. The briefing enables it when the player confirms the objective; its
// first frame sets the mission's time limit and starts counting down in scaled game time. Fewer
// than tickSeconds whole seconds left turn the display to lastSecondsColor and start a tick
// every second. At time-out it fails the mission through TruckHealthAndFuel::GameOver. When the
// truck reaches the disposal site (LevelComplete::timeStop) or the mission fails
// (TruckHealthAndFuel::isLevelFailed) it freezes and records consumedTime.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class TimeCounter2 : public engine::Behaviour, public runstate::TimeCounter2 {
 public:
  // Time limits of missions 1 to 10, s.
  static constexpr std::array<float, SavedProgress::kMissionCount> kMissionSeconds =
      MissionLimits::kSeconds;
  static constexpr double kTickInterval = 1.0;  // s of game time

  TimeCounter2();

  void start() override;
  void update() override;

  void ChangedColor();
  void playTickSounds();

  // Its object also carries the tick's audio source.
  engine::Ref<engine::Text> timerText{this, "timerText"};
  int tickSeconds = 10;
  engine::Color lastSecondsColor{1.0f, 0.0f, 0.0f, 1.0f};
  // The mission's full time, s; the completion step grades the payout against it.
  float startTime = 0.0f;

 private:
  engine::Routine CountDown();

  bool colorChanged = false;
  engine::Ref<engine::AudioSource> timerSound{this, "timerSound", true};
  int levelNumber = 0;
};

}  // namespace game
