#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A horizontal bar with a value in [min, max] (left to right). Pressing or dragging on it moves
// the value to the pointer. The value-changed notification fires only when the value really
// changes, whether a pointer or code moved it; set_value_without_notify moves it silently.
class Slider : public Selectable {
 public:
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  // Keeps the value inside the new range (notifying when that moves it).
  void set_range(float min, float max);
  bool whole_numbers() const { return whole_numbers_; }
  void set_whole_numbers(bool b);

  float value() const { return value_; }
  void set_value(float v);
  void set_value_without_notify(float v) { value_ = clamp(v); }
  // 0 at min, 1 at max.
  float normalized_value() const;
  void set_normalized_value(float t);

  // Editor-style bindings: each gets its fixed argument, or the new value with pass_value.
  void add_on_value_changed(Behaviour& target, std::string operation, OpArg argument = {},
                            bool pass_value = false);
  const std::vector<OperationBinding>& on_value_changed_bindings() const { return bindings_; }
  Event<float> on_value_changed;

  void pointer_down(int pointer, const Vec2& canvas_pos) override;
  void pointer_drag(int pointer, const Vec2& canvas_pos) override;
  void pointer_up(int /*pointer*/, const Vec2& /*canvas_pos*/, bool /*over*/) override {}

 private:
  float clamp(float v) const;
  void move_to(const Vec2& canvas_pos);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_numbers_ = false;
  std::vector<OperationBinding> bindings_;
};

}  // namespace engine
