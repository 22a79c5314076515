#pragma once

#include <cstddef>
#include <functional>

#include "engine/input/InputState.h"

namespace skipwagon {

// Copies the window's driving keys into the engine's input, change by change: a key that a
// script holds down stays down until the player presses and lets go of that same key.
class WindowKeys {
 public:
  // `key_down` answers for a GLFW key code.
  void feed(const std::function<bool(int)>& key_down, engine::InputState& in);

 private:
  static constexpr auto kCount = static_cast<std::size_t>(engine::Key::Count);
  bool was_down_[kCount] = {};
};

}  // namespace skipwagon
