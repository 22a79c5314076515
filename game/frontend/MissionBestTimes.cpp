/*
 * Fills the mission tiles from the saved progress each time the screen is enabled, with the length
 * of tileTexts setting how many missions are handled.
 */
#include "game/frontend/MissionBestTimes.h"

#include "game/core/BestTimes.h"
#include "game/core/GameTexts.h"
#include "game/core/MissionGrade.h"
#include "game/core/SavedProgress.h"

namespace game {

MissionBestTimes::MissionBestTimes() = default;

void MissionBestTimes::on_enable() {
  for (std::size_t i = 0; i < tileTexts.size(); ++i) {
    const int best = BestTimes::best(static_cast<int>(i));
    tileTexts[i]->set_text(best > 0 ? GameTexts::best_time(best) : "");
    // No best time or no time limit gives 0 stars, which hides all three images below.
    const int stars = best > 0 && i < missionSeconds.size()
                          ? MissionGrade::stars(static_cast<float>(best), missionSeconds[i])
                          : 0;
    for (std::size_t k = 0; k < 3; ++k) {
      // Mission index 2 uses images 6, 7 and 8; with 2 stars the first two are lit and the third
      // is dim.
      const std::size_t at = 3 * i + k;
      if (at >= gradeStars.size()) break;
      engine::Image& star = *gradeStars[at];
      star.game_object().set_active(stars > 0);
      star.set_color(static_cast<int>(k) < stars ? litStar : dimStar);
    }
    // The unlocked value is compared with a zero-based index: a value of 2 leaves tiles 0 to 2
    // without a lock.
    if (i < lockIcons.size())
      lockIcons[i]->set_active(static_cast<int>(i) > SavedProgress::unlocked_missions());
  }
}

}  // namespace game
