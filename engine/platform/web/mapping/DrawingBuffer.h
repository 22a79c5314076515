#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

// How big the canvas's drawing buffer is for its CSS size and the screen's pixel ratio: CSS
// pixels times devicePixelRatio, under two caps, because software and phone GPUs pay per pixel.
// Pure arithmetic, so the native build tests it too.
struct DrawingBuffer {
  // Drawing-buffer pixels per CSS pixel, at most (and at least 0.5: a zoomed-out page).
  double max_pixel_ratio = 2.0;
  // Drawing-buffer pixels in all, at most; the ratio drops below max_pixel_ratio to fit.
  double max_pixels = 1920.0 * 1080.0;

  // {width, height} in pixels for a canvas of `css` CSS pixels at `ratio` device pixels per
  // CSS pixel; never smaller than 1 x 1 (a canvas collapsed to nothing still draws).
  std::array<int, 2> size_for(Vec2 css, double ratio) const;
};

}  // namespace engine
