/*
 * Maps pointer positions to a value and announces changes. Pointer and normalized input both end
 * in set_value, which clamps, compares and only then notifies, first the bindings and then the
 * event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clamp(float v) const {
  // The bounds are sorted because std::clamp needs low before high, and a slider may run
  // backwards.
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::set_range(float min, float max) {
  min_ = min;
  max_ = max;
  set_value(value_);
}

void Slider::set_whole_numbers(bool b) {
  whole_numbers_ = b;
  set_value(value_);
}

void Slider::set_value(float v) {
  const float next = clamp(v);
  if (next == value_) return;
  // Stored before notifying, so a handler that reads value() sees the new one and setting it again
  // ends at the comparison above.
  value_ = next;
  invoke_all(bindings_, this, OpArg(value_));
  on_value_changed.raise(value_);
}

float Slider::normalized_value() const {
  if (max_ == min_) return 0.0f;
  return (value_ - min_) / (max_ - min_);
}

void Slider::set_normalized_value(float t) {
  // Works for reversed ranges too: from 10 to 0, t = 0.25 gives 7.5.
  set_value(min_ + (max_ - min_) * t);
}

void Slider::add_on_value_changed(Behaviour& target, std::string operation, OpArg argument,
                                  bool pass_value) {
  bindings_.push_back(
      {Ref<Behaviour>(target), std::move(operation), std::move(argument), pass_value});
}

void Slider::move_to(const Vec2& canvas_pos) {
  const Rect r = rect();
  if (r.w <= 0.0f) return;
  set_normalized_value(std::clamp((canvas_pos.x - r.x) / r.w, 0.0f, 1.0f));
}

void Slider::pointer_down(int /*pointer*/, const Vec2& canvas_pos) {
  move_to(canvas_pos);
}

void Slider::pointer_drag(int /*pointer*/, const Vec2& canvas_pos) {
  move_to(canvas_pos);
}

}  // namespace engine
