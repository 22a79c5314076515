#include "engine/controls/PedalWidget.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void PedalWidget::pointer_down(int pointer, const Vec2&) {
  if (pointers_.empty()) pedal_->press();
  pointers_.insert(pointer);
}

void PedalWidget::pointer_up(int pointer, const Vec2&, bool) {
  // A pointer this control let go of when it was hidden is no longer one of its holds.
  if (pointers_.erase(pointer) && pointers_.empty()) pedal_->release();
}

void PedalWidget::update() {
  // A frame after showing again, once whatever covered it (a pause panel closing in the same
  // tap) is gone: a thumb that stayed on the pedal through a pause holds it at once.
  if (!take_held_) return;
  take_held_ = false;
  if (UiSystem* ui = UiSystem::current()) ui->hand_over_held(*this);
}

void PedalWidget::on_disable() {
  // A control hidden under a thumb (the scheme changed, a panel opened) must not stay held.
  if (!pointers_.empty()) pedal_->release();
  pointers_.clear();
  Selectable::on_disable();
}

}  // namespace engine
