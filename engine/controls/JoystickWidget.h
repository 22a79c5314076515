#pragma once

#include "engine/input/JoystickControl.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The on-screen joystick pad: the knob follows the thumb inside the pad's circle (its radius is
// half the pad's width, canvas units) and returns to the centre when the thumb lifts.
class JoystickWidget : public Selectable {
 public:
  explicit JoystickWidget(JoystickControl& stick) : stick_(&stick) {}
  void pointer_down(int pointer, const Vec2& canvas_pos) override;
  void pointer_drag(int pointer, const Vec2& canvas_pos) override;
  void pointer_up(int pointer, const Vec2& canvas_pos, bool over) override;
  void on_enable() override { take_held_ = true; }
  void update() override;
  void on_disable() override;
  Vec2 knob() const { return stick_->knob(); }

 private:
  void follow(const Vec2& p);
  JoystickControl* stick_;
  int pointer_ = -1000;
  bool take_held_ = false;  // shown again: take a pointer still down over it, next frame
};

}  // namespace engine
