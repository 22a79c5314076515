#include "game/mission/TimeCounter2.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/DailyProgress.h"
#include "game/core/GameTexts.h"
#include "game/mission/TruckHealthAndFuel.h"

namespace game {

TimeCounter2::TimeCounter2() {
  bind_operation("ChangedColor", &TimeCounter2::ChangedColor);
  bind_operation("playTickSounds", &TimeCounter2::playTickSounds);
}

void TimeCounter2::start() {
  timerSound = timerText->game_object().get_component<engine::AudioSource>();
  levelNumber = runstate::LevelSelection::levelNum + 1;
  value = 1;
  const bool daily = levelNumber == DailyProgress::kLevelNum + 1;
  const bool mission =
      daily || (levelNumber >= 1 && levelNumber <= static_cast<int>(kMissionSeconds.size()));
  if (daily)
    timeLeft = runstate::DailyRoute::limitSeconds;
  else if (mission)
    timeLeft = kMissionSeconds[static_cast<std::size_t>(levelNumber - 1)];
  startTime = timeLeft;
  timerText->set_text(GameTexts::clock(timeLeft));
  // No mission to time: counting down what an earlier mission left over would only fail it.
  if (!mission) return;
  start_routine(CountDown());
}

engine::Routine TimeCounter2::CountDown() {
  while (true) {
    const auto step = static_cast<float>(engine::Time::delta());
    // Declared a step early, and also while stopped, whenever less than this frame's step is
    // left.
    if (timeLeft - step <= 0.0f) {
      timerText->set_text("00:00");
      cancel_invoke("playTickSounds");
      // The whole limit was used: the failure panel shows it rather than an older time.
      consumedTime = static_cast<float>(GameTexts::whole_seconds(startTime));
      TruckHealthAndFuel& health =
          *engine::Engine::current().find_object_of_type<TruckHealthAndFuel>();
      health.WriteFailedTime();
      health.GameOver();
      co_return;
    }
    if (value == 1) timeLeft -= step;
    if (GameTexts::whole_seconds(timeLeft) < tickSeconds && !colorChanged) {
      ChangedColor();
      playTickSounds();
    }
    timerText->set_text(GameTexts::clock(timeLeft));
    co_await engine::next_frame();
  }
}

void TimeCounter2::update() {
  if (!runstate::LevelComplete::timeStop && !runstate::TruckHealthAndFuel::isLevelFailed) return;
  const std::int64_t s = GameTexts::whole_seconds(timeLeft);
  // The frozen reading has no leading zeros ("4:7"); while the routine lives it redraws the
  // clock format later in the same frame.
  timerText->set_text(std::to_string(s / 60) + ":" + std::to_string(s % 60));
  consumedTime = static_cast<float>(GameTexts::whole_seconds(startTime) - s);
  value = 0;
  // The warning tick ends with the countdown rather than sounding on behind the panels.
  cancel_invoke("playTickSounds");
  runstate::LevelComplete::timeStop = false;
  runstate::TruckHealthAndFuel::isLevelFailed = false;
}

void TimeCounter2::ChangedColor() {
  timerSound->play();
  timerText->set_color(lastSecondsColor);
  colorChanged = true;
}

void TimeCounter2::playTickSounds() {
  timerSound->play();
  invoke("playTickSounds", kTickInterval);
}

}  // namespace game
