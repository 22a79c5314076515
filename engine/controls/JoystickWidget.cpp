/*
 * Feeds one pointer's position over the pad to the stick: the first pointer down owns it until it
 * lifts or the pad is disabled, and -1000 in pointer_ means no owner.
 */
#include "engine/controls/JoystickWidget.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void JoystickWidget::follow(const Vec2& p) {
  const Rect r = RectTransform::rect_of(game_object());
  // The radius comes from the width alone: a pad at x 100, 200 wide, gives centre x 200 and radius
  // 100.
  stick_->set_from_pointer(p, {r.x + r.w / 2, r.y + r.h / 2}, r.w / 2);
}

void JoystickWidget::pointer_down(int pointer, const Vec2& p) {
  if (pointer_ != -1000) return;
  pointer_ = pointer;
  follow(p);
}

void JoystickWidget::pointer_drag(int pointer, const Vec2& p) {
  if (pointer == pointer_) follow(p);
}

void JoystickWidget::pointer_up(int pointer, const Vec2&, bool) {
  if (pointer != pointer_) return;
  pointer_ = -1000;
  stick_->release();
}

void JoystickWidget::update() {
  // As PedalWidget: a finger kept on it through a pause takes hold again as play resumes.
  if (!take_held_) return;
  take_held_ = false;
  if (UiSystem* ui = UiSystem::current()) ui->hand_over_held(*this);
}

void JoystickWidget::on_disable() {
  if (pointer_ != -1000) stick_->release();
  pointer_ = -1000;
  Selectable::on_disable();
}

}  // namespace engine
