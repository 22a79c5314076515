/*
 * Looks up each tile's best time by its zero-based index; a result of 0 or less leaves that tile
 * blank.
 */
#include "game/frontend/MissionBestTimes.h"

#include "game/core/BestTimes.h"
#include "game/core/GameTexts.h"

namespace game {

MissionBestTimes::MissionBestTimes() = default;

void MissionBestTimes::on_enable() {
  for (std::size_t i = 0; i < tileTexts.size(); ++i) {
    const int best = BestTimes::best(static_cast<int>(i));
    tileTexts[i]->set_text(best > 0 ? GameTexts::best_time(best) : "");
  }
}

}  // namespace game
