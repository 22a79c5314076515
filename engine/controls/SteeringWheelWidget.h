#pragma once

#include "engine/input/SteeringWheelControl.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The on-screen steering wheel: grabbed where the thumb lands, turned by the angle the thumb
// sweeps around the wheel's centre, and let go to spring back. The image showing it reads
// angle_degrees() to turn with it.
class SteeringWheelWidget : public Selectable {
 public:
  explicit SteeringWheelWidget(SteeringWheelControl& wheel) : wheel_(&wheel) {}
  void pointer_down(int pointer, const Vec2& canvas_pos) override;
  void pointer_drag(int pointer, const Vec2& canvas_pos) override;
  void pointer_up(int pointer, const Vec2& canvas_pos, bool over) override;
  void on_enable() override { take_held_ = true; }
  void update() override;
  void on_disable() override;
  float angle_degrees() const { return wheel_->angle_degrees(); }

 private:
  Vec2 centre() const;
  SteeringWheelControl* wheel_;
  int pointer_ = -1000;     // the one pointer holding the wheel
  bool take_held_ = false;  // shown again: take a pointer still down over it, next frame
};

}  // namespace engine
