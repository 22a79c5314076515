/*
 * Keeps the list of live canvases and works out the scale between window pixels and canvas units.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

Canvas::Canvas() {
  registry().push_back(this);
}

Canvas::~Canvas() {
  std::erase(registry(), this);
}

const std::vector<Canvas*>& Canvas::all() {
  return registry();
}

Vec2 Canvas::screen_size() const {
  if (const UiSystem* ui = UiSystem::current()) return ui->screen_size();
  return kReferenceResolution;
}

float Canvas::scale_factor() const {
  const Vec2 s = screen_size();
  // The logarithm of a zero side would be minus infinity.
  if (s.x <= 0.0f || s.y <= 0.0f) return 1.0f;
  const float log_w = std::log2(s.x / kReferenceResolution.x);
  const float log_h = std::log2(s.y / kReferenceResolution.y);
  // At 3840x1080 the logs are 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(log_w + (log_h - log_w) * match_);
}

}  // namespace engine
