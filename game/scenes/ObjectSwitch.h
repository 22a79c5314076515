#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Lets a control show or hide an object the way an editor's "set active" binding does: bound to
// "Show" or "Hide", it activates or deactivates its own object.
class ObjectSwitch : public engine::Behaviour {
 public:
  ObjectSwitch() {
    bind_operation("Show", &ObjectSwitch::Show);
    bind_operation("Hide", &ObjectSwitch::Hide);
  }
  void Show();
  void Hide();
};

}  // namespace game
