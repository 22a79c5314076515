#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push control. A click is a press and a release of the same pointer over the control.
// Controls that are held (the horn, the pedals) use the pressed and released notifications:
// pressed when the first pointer goes down on it, released when the last of them lifts,
// wherever it lifts.
//
// Each notification has editor-style bindings (called first, in order) and an event for code
// (ButtonId adds its handler to the click event).
class Button : public Selectable {
 public:
  void add_on_click(Behaviour& target, std::string operation, OpArg argument = {});
  void add_on_pressed(Behaviour& target, std::string operation, OpArg argument = {});
  void add_on_released(Behaviour& target, std::string operation, OpArg argument = {});
  const std::vector<OperationBinding>& on_click_bindings() const { return click_bindings_; }
  const std::vector<OperationBinding>& on_pressed_bindings() const { return pressed_bindings_; }
  const std::vector<OperationBinding>& on_released_bindings() const { return released_bindings_; }
  // Whether a click would call `operation` (on a behaviour of class `class_name`, when given);
  // lets tools find the button for "LevelSelection.ButtonClicked(3)".
  bool is_bound_to(std::string_view operation, std::string_view class_name = {}) const;

  Event<> on_click;
  Event<> on_pressed;
  Event<> on_released;

  // Clicks as a pointer would: only while the control accepts input. False when it did not.
  bool click();
  bool is_pressed() const { return !pointers_.empty(); }

  void pointer_down(int pointer, const Vec2& canvas_pos) override;
  void pointer_up(int pointer, const Vec2& canvas_pos, bool over) override;
  void on_disable() override;

 private:
  std::vector<OperationBinding> click_bindings_;
  std::vector<OperationBinding> pressed_bindings_;
  std::vector<OperationBinding> released_bindings_;
  std::set<int> pointers_;
};

}  // namespace engine
