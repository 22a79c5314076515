/*
 * Turns anchors, pivot, offset and size delta into rectangles. rect_of climbs the parents to the
 * nearest canvas and applies layout at each level on the way back down; nothing is cached, so a
 * changed anchor or parent shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::place(const Vec2& anchor, const Vec2& pivot, const Vec2& offset,
                          const Vec2& size) {
  anchor_min_ = anchor;
  anchor_max_ = anchor;
  pivot_ = pivot;
  anchored_position_ = offset;
  size_delta_ = size;
}

void RectTransform::stretch(float inset) {
  anchor_min_ = {0.0f, 0.0f};
  anchor_max_ = {1.0f, 1.0f};
  pivot_ = {0.5f, 0.5f};
  anchored_position_ = {0.0f, 0.0f};
  size_delta_ = {-2.0f * inset, -2.0f * inset};
}

// In a 200 by 100 parent at the origin, stretch(10) gives size 200 - 20 by 100 - 20 = 180 by 80,
// the pivot at (100, 50) and so the origin at (10, 10).
Rect RectTransform::layout(const Rect& parent, const RectTransform& rt) {
  const Vec2 a0 = parent.min() + rt.anchor_min_ * parent.size();
  const Vec2 a1 = parent.min() + rt.anchor_max_ * parent.size();
  const Vec2 size = (a1 - a0) + rt.size_delta_;
  const Vec2 pivot_at = a0 + (a1 - a0) * rt.pivot_ + rt.anchored_position_;
  const Vec2 origin = pivot_at - size * rt.pivot_;
  return {origin.x, origin.y, size.x, size.y};
}

Rect RectTransform::rect_of(const GameObject& object) {
  // Tested before any RectTransform, so one on the canvas's own object has no effect here.
  if (auto* canvas = object.get_component<Canvas>()) {
    const Vec2 s = canvas->size();
    return {0.0f, 0.0f, s.x, s.y};
  }
  Rect parent;
  if (object.parent()) {
    parent = rect_of(*object.parent());
  } else {
    parent = {0.0f, 0.0f, Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y};
  }
  if (auto* rt = object.get_component<RectTransform>()) return layout(parent, *rt);
  return parent;
}

}  // namespace engine
