#pragma once

#include "engine/core/Scene.h"

namespace game {

class SaveNotice;

// Adds the "progress cannot be saved" notice to a scene: its own canvas above every other
// (fader and cutscene included), a small box at the top centre that catches no presses.
class SaveNoticeBuilder {
 public:
  static constexpr int kSortOrder = 100;
  static SaveNotice& build(engine::Scene& scene);
};

}  // namespace game
