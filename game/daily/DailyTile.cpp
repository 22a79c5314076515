/*
 * Shows whether the daily route is open each time the tile is enabled and, on a press, passes the
 * level number and today's date to runstate before the loading image replaces the selection UI.
 */
#include "game/daily/DailyTile.h"

#include "game/core/CalendarDay.h"
#include "game/core/DailyProgress.h"
#include "game/core/GameTexts.h"
#include "game/core/RunState.h"
#include "game/core/SoundController.h"

namespace game {

DailyTile::DailyTile() {
  bind_operation("PlayDaily", &DailyTile::PlayDaily);
}

void DailyTile::on_enable() {
  const bool open = DailyProgress::open();
  const int today = CalendarDay::today();
  button->set_interactable(open);
  picture->set_sprite(open ? "mission_open" : "mission_locked");
  if (!open) {
    streakText->set_text(kLocked);
    return;
  }
  const int streak = DailyProgress::streak(today);
  const int best = DailyProgress::best(today);
  streakText->set_text("Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days") +
                       (best > 0 ? ", best " + GameTexts::clock(best) : ""));
}

void DailyTile::PlayDaily() {
  button_click();
  // The handler tests this itself, so a call that does not come through the button still cannot
  // select a locked route.
  if (!DailyProgress::open()) return;
  runstate::LevelSelection::levelNum = DailyProgress::kLevelNum;
  runstate::DailyRoute::day = CalendarDay::today();
  disableAllUI->set_active(false);
  loadingImage->set_active(true);
}

}  // namespace game
