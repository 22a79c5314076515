#pragma once

#include <array>

#include "game/core/SavedProgress.h"

namespace game {

// Each mission's time limit: the countdown starts from it, and no completion can take longer,
// so a stored best time beyond it was never the game's.
struct MissionLimits {
  // Missions 1 to 10, s.
  static constexpr std::array<float, SavedProgress::kMissionCount> kSeconds = {
      120, 300, 360, 420, 420, 380, 400, 420, 440, 450};

  // Whole seconds of mission `index` (zero-based); 0 for an index that names no mission.
  static constexpr int seconds(int index) {
    return index >= 0 && index < SavedProgress::kMissionCount
               ? static_cast<int>(kSeconds[static_cast<std::size_t>(index)])
               : 0;
  }
};

}  // namespace game
