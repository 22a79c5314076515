/*
 * Turns pointer presses into clicks and into pressed and released notifications. `pointers_` holds
 * the pointers now down: pressed is raised when it stops being empty, released when it empties
 * again, through pointer_up() or on_disable(). A pointer lifted over the control clicks after any
 * released notification.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::add_on_click(Behaviour& target, std::string operation, OpArg argument) {
  click_bindings_.push_back({Ref<Behaviour>(target), std::move(operation), std::move(argument)});
}

void Button::add_on_pressed(Behaviour& target, std::string operation, OpArg argument) {
  pressed_bindings_.push_back({Ref<Behaviour>(target), std::move(operation), std::move(argument)});
}

void Button::add_on_released(Behaviour& target, std::string operation, OpArg argument) {
  released_bindings_.push_back({Ref<Behaviour>(target), std::move(operation), std::move(argument)});
}

bool Button::is_bound_to(std::string_view operation, std::string_view class_name) const {
  for (const auto& b : click_bindings_) {
    if (b.operation != operation) continue;
    if (class_name.empty()) return true;
    // A binding whose target is gone matches only when no class name is given.
    if (auto* t = b.target.get_if(); t && t->class_name() == class_name) return true;
  }
  return false;
}

bool Button::click() {
  if (!accepts_input()) return false;
  invoke_all(click_bindings_, this);
  on_click.raise();
  return true;
}

void Button::pointer_down(int pointer, const Vec2& /*canvas_pos*/) {
  const bool first = pointers_.empty();
  if (!pointers_.insert(pointer).second || !first) return;
  invoke_all(pressed_bindings_, this);
  on_pressed.raise();
}

void Button::pointer_up(int pointer, const Vec2& /*canvas_pos*/, bool over) {
  // Skips a pointer that on_disable() has already let go, so released is not raised twice and no
  // click follows.
  if (pointers_.erase(pointer) == 0) return;
  if (pointers_.empty()) {
    invoke_all(released_bindings_, this);
    on_released.raise();
  }
  if (over) click();
}

void Button::on_disable() {
  // A held control that disappears lets go, so a pedal hidden under a finger does not stick.
  if (pointers_.empty()) return;
  // Cleared first, so handlers see is_pressed() as false.
  pointers_.clear();
  invoke_all(released_bindings_, this);
  on_released.raise();
}

}  // namespace engine
