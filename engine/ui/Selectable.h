#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// A control that pointers can press: the hit area is its object's rectangle. A control that is
// not interactable still catches presses (so nothing behind it reacts) but does nothing.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool b) { interactable_ = b; }
  // Interactable, enabled and on an object active in the hierarchy.
  bool accepts_input() const;
  Rect rect() const;

  // Pointer handlers, called by UiSystem with canvas coordinates. `over` tells whether the
  // pointer is still over this control when it is lifted.
  virtual void pointer_down(int pointer, const Vec2& canvas_pos) = 0;
  virtual void pointer_drag(int /*pointer*/, const Vec2& /*canvas_pos*/) {}
  virtual void pointer_up(int pointer, const Vec2& canvas_pos, bool over) = 0;

 private:
  bool interactable_ = true;
};

}  // namespace engine
