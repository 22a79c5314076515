#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// What the minimap pass draws: a top-down orthographic view of the world around `centre`,
// `size` metres across the rectangle's width, turned so `heading_degrees` (yaw about +Y from -Z,
// as yaw_degrees_of gives) points up, into `screen_rect` (window pixels, top-left origin).
struct MinimapView {
  Vec3 centre{0.0f};
  float heading_degrees = 0.0f;
  float size = 120.0f;
  Rect screen_rect{0.0f, 0.0f, 256.0f, 256.0f};
  Color background{0.45f, 0.6f, 0.4f, 1.0f};

  // A line drawn on the map itself, over the town and under the moving things (a route):
  // points on the ground in world metres, `width` metres wide, with round joints.
  struct Line {
    std::vector<Vec3> points;
    float width = 4.0f;
    Color colour = Color::white();
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
};

}  // namespace engine
