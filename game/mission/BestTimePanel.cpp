#include "game/mission/BestTimePanel.h"

#include "game/core/DailyProgress.h"
#include "game/core/GameTexts.h"
#include "game/core/RunState.h"
#include "game/mission/GameManager.h"

namespace game {

BestTimePanel::BestTimePanel() = default;

void BestTimePanel::on_enable() {
  if (!recorded_) {
    recorded_ = true;
    // levelNum has already moved on to the next mission; the mission played is the manager's.
    const int mission = runstate::GameManager::instance->LevelNumber - 1;
    const auto taken =
        static_cast<int>(GameTexts::whole_seconds(runstate::TimeCounter2::consumedTime));
    if (mission == DailyProgress::kLevelNum)
      record_ = {DailyProgress::best(runstate::DailyRoute::day), runstate::DailyRoute::beaten};
    else
      record_ = BestTimes::record(mission, taken);
  }
  bestText->set_text(record_.best > 0 ? GameTexts::best_time(record_.best) : "");
  newBestMark->set_active(record_.beaten);
}

}  // namespace game
