/*
 * Keeps a program-wide list of live canvases and a shared starting floor for their size, and
 * derives each canvas's scale from the current screen.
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
Vec2& default_floor() {
  static Vec2 floor{0.0f};
  return floor;
}
}  // namespace

Canvas::Canvas() {
  registry().push_back(this);
}

Canvas::~Canvas() {
  std::erase(registry(), this);
}

Vec2 Canvas::default_min_size() {
  return default_floor();
}

void Canvas::set_default_min_size(Vec2 units) {
  // Reaches only canvases constructed afterwards, since each copies the floor into min_size_ at
  // construction.
  default_floor() = glm::max(units, Vec2(0.0f));
}

const std::vector<Canvas*>& Canvas::all() {
  return registry();
}

Vec2 Canvas::screen_size() const {
  if (const UiSystem* ui = UiSystem::current()) return ui->screen_size();
  return kReferenceResolution;
}

// At match 0.5 a 960x1080 window has logs -1 and 0, so k = 2^-0.5, about 0.71. A 1600-unit minimum
// width then lowers k to 960/1600 = 0.6.
float Canvas::scale_factor() const {
  const Vec2 s = screen_size();
  if (s.x <= 0.0f || s.y <= 0.0f) return 1.0f;
  const float log_w = std::log2(s.x / kReferenceResolution.x);
  const float log_h = std::log2(s.y / kReferenceResolution.y);
  float k = std::exp2(log_w + (log_h - log_w) * match_);
  if (min_size_.x > 0.0f) k = std::min(k, s.x / min_size_.x);
  if (min_size_.y > 0.0f) k = std::min(k, s.y / min_size_.y);
  return k;
}

}  // namespace engine
