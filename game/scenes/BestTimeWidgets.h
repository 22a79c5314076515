#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/frontend/MissionBestTimes.h"
#include "game/mission/BestTimePanel.h"
#include "game/scenes/UiKit.h"

namespace game {

// The best-time lines on two screens, built beside the screens' own widgets.
class BestTimeWidgets {
 public:
  // Under the completion card's time and coin lines: "Best : 01:12" and a "New best!" badge.
  // The behaviour sits on `panel`, so it records when the panel is shown.
  static BestTimePanel& completion(UiKit& ui, engine::GameObject& panel, engine::GameObject& card);
  // A line at the foot of each mission tile, in mission order, refreshed by a behaviour on
  // `screen` whenever it is shown.
  static MissionBestTimes& mission_tiles(UiKit& ui, engine::GameObject& screen,
                                         const std::vector<engine::GameObject*>& tiles);
};

}  // namespace game
