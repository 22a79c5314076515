#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/minimap/MinimapView.h"

namespace game {

// Where the renderer's minimap pass draws: the active minimap's surroundings, heading up, inside
// the HUD frame named kFrame, kept clear of the frame's border. Every entry point that renders
// passes these views to the renderer, so the window, the page and the screenshots frame the map
// alike.
class MinimapFraming {
 public:
  static constexpr const char* kFrame = "MinimapFrame";
  static constexpr float kBorder = 0.04f;  // of the frame's width, each side

  // One view while a minimap with a target and its frame on a canvas are active, with the
  // route to the next destination as its line (MinimapRoute); none otherwise.
  static std::vector<engine::MinimapView> views(const engine::Engine& engine);
};

}  // namespace game
