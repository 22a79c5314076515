#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"
#include "game/scenes/RouteTracker.h"

namespace game {

class RoadNetwork;

// The way to the next destination, drawn on the minimap only: a line along the roads from the
// truck the minimap follows to the destination the mission's LevelComplete is leading it to,
// shortened as the truck drives it and planned anew after a wrong turn (RouteTracker). Nothing
// is drawn while there is no such destination (between missions, during a loading scene).
// Sits on a world object at the origin with a MeshRenderer on the minimap layer.
class MinimapRoute : public engine::Behaviour {
 public:
  static constexpr float kWidth = 4.0f;   // m: about 5 px across the HUD's 180-m map
  static constexpr float kHeight = 0.6f;  // m above the road, below the trucks' roofs
  static constexpr engine::Color kColour{0.18f, 0.72f, 1.0f, 1.0f};

  explicit MinimapRoute(const RoadNetwork& roads);

  void start() override;
  void late_update() override;

  const RouteTracker& tracker() const { return tracker_; }

 private:
  void rebuild();

  RouteTracker tracker_;
  std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace game
