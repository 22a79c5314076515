/*
 * One shared input state; clearing it also sets focus back to true.
 */
#include "engine/input/InputState.h"

namespace engine {

InputState& InputState::current() {
  static InputState state;
  return state;
}

void InputState::clear() {
  *this = InputState();
}

}  // namespace engine
