/*
 * Maps script key names to engine keys by exact, case-sensitive comparison.
 */
#include "game/sim/KeyNames.h"

namespace game {

// Accepts the same seven names as key_for, so a new key has to be added to both and to the error
// text.
bool KeyNames::known(std::string_view name) {
  return name == "up" || name == "down" || name == "left" || name == "right" || name == "space" ||
         name == "h" || name == "esc";
}

// Writes `why` only on failure.
std::optional<engine::Key> KeyNames::key_for(std::string_view name, std::string& why) {
  if (name == "up") return engine::Key::Up;
  if (name == "down") return engine::Key::Down;
  if (name == "left") return engine::Key::Left;
  if (name == "right") return engine::Key::Right;
  if (name == "space") return engine::Key::Space;
  if (name == "h") return engine::Key::H;
  if (name == "esc") return engine::Key::Escape;
  why = "unknown key '" + std::string(name) + "': expected up, down, left, right, space, h or esc";
  return std::nullopt;
}

}  // namespace game
