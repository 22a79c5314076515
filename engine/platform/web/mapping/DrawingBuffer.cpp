/*
 * Settles one pixel ratio under both caps, then scales width and height by it.
 */
#include "engine/platform/web/mapping/DrawingBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::array<int, 2> DrawingBuffer::size_for(Vec2 css, double ratio) const {
  // A NaN ratio (a browser that reports none) counts as 1.
  double r = std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
  // The inner max keeps clamp's bounds in order when max_pixel_ratio is below 0.5.
  r = std::clamp(r, 0.5, std::max(0.5, max_pixel_ratio));
  const double w = std::max(1.0, static_cast<double>(css.x));
  const double h = std::max(1.0, static_cast<double>(css.y));
  // With default caps, 2560 x 1440 at 1 gives sqrt(0.5625) = 0.75, so 1920 x 1080.
  if (w * h * r * r > max_pixels) r = std::sqrt(max_pixels / (w * h));
  return {std::max(1, static_cast<int>(std::lround(w * r))),
          std::max(1, static_cast<int>(std::lround(h * r)))};
}

}  // namespace engine
