#pragma once

#include "engine/core/Behaviour.h"
#include "game/scenes/RouteTracker.h"

namespace game {

class RoadNetwork;

// The way to the next destination on the minimap: a line along the roads from the truck the
// minimap follows to the destination the mission's LevelComplete is leading it to, shortened as
// the truck drives it and planned anew after a wrong turn (RouteTracker). MinimapFraming hands it
// to the renderer as one of the map's lines, over the town and under the moving things. There is
// none while there is no such destination (between missions, during a loading scene).
class MinimapRoute : public engine::Behaviour {
 public:
  static constexpr float kWidth = 4.0f;  // m: about 5 px across the HUD's 180-m map
  static constexpr engine::Color kColour{0.18f, 0.72f, 1.0f, 1.0f};

  explicit MinimapRoute(const RoadNetwork& roads);

  void late_update() override;

  const RouteTracker& tracker() const { return tracker_; }

 private:
  RouteTracker tracker_;
};

}  // namespace game
