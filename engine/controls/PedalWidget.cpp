#include "engine/controls/PedalWidget.h"

namespace engine {

void PedalWidget::pointer_down(int pointer, const Vec2&) {
  if (pointers_.empty()) pedal_->press();
  pointers_.insert(pointer);
}

void PedalWidget::pointer_up(int pointer, const Vec2&, bool) {
  pointers_.erase(pointer);
  if (pointers_.empty()) pedal_->release();
}

void PedalWidget::on_disable() {
  // A control hidden under a thumb (the scheme changed, a panel opened) must not stay held.
  if (!pointers_.empty()) pedal_->release();
  pointers_.clear();
  Selectable::on_disable();
}

}  // namespace engine
