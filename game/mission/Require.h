#pragma once

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"

namespace game {

// A component or object that a handler looks up at run time (a rigid body on the truck, the
// animator of a panel). Absent, it ends the handler the way an unset editor reference does:
// a MissingReference naming the behaviour's class and what was looked for, logged once.
template <class T>
T& require(T* found, const engine::Object& owner, const char* what) {
  if (!found) throw engine::MissingReference(owner.class_name(), what, false);
  return *found;
}

}  // namespace game
