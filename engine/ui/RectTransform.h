#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where a widget sits inside its parent's rectangle, the way UI layouts anchor to the screen.
// Anchors and pivot are fractions of the parent (0,0 top-left, 1,1 bottom-right); the anchored
// position and the size delta are canvas units. With both anchors at one point the size delta
// is the widget's size; with anchors apart it is added to the stretched size.
//
// An object under a canvas without a RectTransform fills its parent, so grouping objects need
// none; the canvas's own object always covers the whole canvas.
class RectTransform : public Component {
 public:
  const Vec2& anchor_min() const { return anchor_min_; }
  const Vec2& anchor_max() const { return anchor_max_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchored_position() const { return anchored_position_; }
  const Vec2& size_delta() const { return size_delta_; }
  void set_anchor_min(const Vec2& a) { anchor_min_ = a; }
  void set_anchor_max(const Vec2& a) { anchor_max_ = a; }
  void set_anchors(const Vec2& min, const Vec2& max) {
    anchor_min_ = min;
    anchor_max_ = max;
  }
  void set_pivot(const Vec2& p) { pivot_ = p; }
  void set_anchored_position(const Vec2& p) { anchored_position_ = p; }
  void set_size_delta(const Vec2& s) { size_delta_ = s; }

  // Anchored at one point of the parent, `size` big, its pivot `offset` away from that point.
  void place(const Vec2& anchor, const Vec2& pivot, const Vec2& offset, const Vec2& size);
  // Fills the parent, inset by `inset` canvas units on every side.
  void stretch(float inset = 0.0f);

  // The laid-out rectangle in canvas units.
  Rect rect() const { return rect_of(game_object()); }

  // The laid-out rectangle of any object under a canvas. An object outside every canvas is laid
  // out against a canvas of the reference resolution.
  static Rect rect_of(const GameObject& object);
  // The rectangle a child is laid out in: the canvas's full area for the canvas object.
  static Rect layout(const Rect& parent, const RectTransform& rt);

 private:
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_position_{0.0f, 0.0f};
  Vec2 size_delta_{100.0f, 100.0f};
};

}  // namespace engine
