#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputState.h"

namespace game {

// The keyboard keys scripts name (up, down, left, right, space, h, esc) and the engine's input
// keys they stand for. h and esc mean what game::GameKeys makes of them (the horn; pause, back),
// in the headless game as in the window.
class KeyNames {
 public:
  static bool known(std::string_view name);
  static std::optional<engine::Key> key_for(std::string_view name, std::string& why);
};

}  // namespace game
