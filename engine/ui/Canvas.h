#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The root of a widget tree. Layouts are authored for a landscape screen of the reference
// resolution and scaled uniformly to the window: the scale blends the width and height ratios
// (in log space, so 0.5 treats a wider and a taller screen alike), and the canvas then measures
// window size / scale units, so widgets anchored to an edge stay on that edge.
class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1920.0f, 1080.0f};

  Canvas();
  ~Canvas() override;

  // Canvases draw in ascending order; equal orders draw in creation order.
  int sort_order() const { return sort_order_; }
  void set_sort_order(int order) { sort_order_ = order; }
  // 0 follows the width ratio, 1 the height ratio.
  float match_width_or_height() const { return match_; }
  void set_match_width_or_height(float m) { match_ = m < 0 ? 0 : (m > 1 ? 1 : m); }
  // Canvas units the canvas measures at least on each side (0: no floor): a window narrower or
  // shorter than the layouts were drawn for lowers the scale instead of squeezing the widgets
  // anchored to opposite edges into each other.
  Vec2 min_size() const { return min_size_; }
  void set_min_size(Vec2 units) { min_size_ = glm::max(units, Vec2(0.0f)); }
  // The floor a canvas starts with, so that every canvas of a program (its own and those an
  // engine part makes, such as the advert layer) scales alike.
  static Vec2 default_min_size();
  static void set_default_min_size(Vec2 units);

  // Window pixels: the current UiSystem's screen, else the reference resolution.
  Vec2 screen_size() const;
  // Window pixels per canvas unit.
  float scale_factor() const;
  // The canvas area in canvas units.
  Vec2 size() const { return screen_size() / scale_factor(); }

  Vec2 screen_to_canvas(const Vec2& screen) const { return screen / scale_factor(); }
  Rect canvas_to_screen(const Rect& r) const {
    const float k = scale_factor();
    return {r.x * k, r.y * k, r.w * k, r.h * k};
  }

  // Every live canvas, in creation order.
  static const std::vector<Canvas*>& all();

 private:
  int sort_order_ = 0;
  float match_ = 0.5f;
  Vec2 min_size_ = default_min_size();
};

}  // namespace engine
