#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

// Windows that the lit shader paints on faces marked Surface::WindowGrid instead of building
// them as geometry: a wall of a few hundred windows stays two triangles a column. Each face's
// uv is metres from its column's centre line (x, to the right of someone facing the wall) and
// up from the floor of its first storey (y); each storey of the face has a window centred on
// the column. The face's colour is the wall's; its alpha, as a byte, picks each storey's pane,
// two bits a storey (storey s at bits 2 * (s % 4), an index into `panes`), so a face holds at
// most four storeys' choices. Lengths in metres.
struct WindowGrid {
  float storey_height = 3.0f;
  float window_centre = 1.5f;   // above the storey's floor
  Vec2 frame_half{0.6f, 0.8f};  // the frame's half width and half height
  Vec2 pane_half{0.5f, 0.7f};
  // How far the frame's and the pane's faces stand off the wall (seen along a wall, a few
  // centimetres move them by a few pixels).
  float frame_offset = 0.02f;
  float pane_offset = 0.04f;
  // The sill under each window, a box against the wall: half its width, its bottom and top
  // (from the window's centre, so negative) and how far its front stands out of the wall. The
  // shader finds where the eye's ray meets it, so its top and front look solid when passed.
  float sill_half_width = 0.7f;
  float sill_bottom = -0.9f;
  float sill_top = -0.8f;
  float sill_depth = 0.2f;
  Color frame{1.0f, 1.0f, 1.0f, 1.0f};  // frame and sill
  std::array<Color, 3> panes{};
};

}  // namespace engine
