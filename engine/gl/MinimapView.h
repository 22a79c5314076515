#pragma once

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
};

}  // namespace engine
