#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputState.h"

namespace game {

// The keyboard keys scripts name (up, down, left, right, space, h, esc) and the engine's input
// keys they stand for.
//
// ADAPTER: engine/input's Key has no horn (h) or escape (esc) key yet. Until it does, those two
// names are known but unwired: key_for() answers nullopt with the reason in `why`, so a script
// using them fails at that line instead of silently doing nothing. When the keys land, map
// them here and nowhere else.
class KeyNames {
 public:
  static bool known(std::string_view name);
  static std::optional<engine::Key> key_for(std::string_view name, std::string& why);
};

}  // namespace game
