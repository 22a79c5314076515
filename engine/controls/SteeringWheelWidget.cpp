/*
 * Turns one pointer's sweep around the rectangle's centre into press, drag and release calls on
 * the wheel, with -1000 in pointer_ while this widget holds nothing.
 */
#include "engine/controls/SteeringWheelWidget.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 SteeringWheelWidget::centre() const {
  const Rect r = RectTransform::rect_of(game_object());
  return {r.x + r.w / 2, r.y + r.h / 2};
}

void SteeringWheelWidget::pointer_down(int pointer, const Vec2& p) {
  // Asks the wheel itself, not pointer_, so a second pointer cannot take over a wheel that is
  // already held, whoever holds it.
  if (wheel_->held()) return;
  pointer_ = pointer;
  wheel_->press(SteeringWheelControl::pointer_angle(p, centre()));
}

void SteeringWheelWidget::pointer_drag(int pointer, const Vec2& p) {
  if (pointer == pointer_) wheel_->drag(SteeringWheelControl::pointer_angle(p, centre()));
}

void SteeringWheelWidget::pointer_up(int pointer, const Vec2&, bool) {
  if (pointer != pointer_) return;
  pointer_ = -1000;
  wheel_->release();
}

void SteeringWheelWidget::update() {
  // As PedalWidget: a finger kept on it through a pause takes hold again as play resumes.
  if (!take_held_) return;
  take_held_ = false;
  if (UiSystem* ui = UiSystem::current()) ui->hand_over_held(*this);
}

void SteeringWheelWidget::on_disable() {
  // Ends only a hold taken through this widget.
  if (pointer_ != -1000) wheel_->release();
  pointer_ = -1000;
  Selectable::on_disable();
}

}  // namespace engine
