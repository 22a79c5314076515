/*
 * Polls every bound GLFW key on each feed() and reports only those whose state differs from the
 * previous call, which was_down_ remembers by position in the table.
 */
#include "WindowKeys.h"

#include <GLFW/glfw3.h>

namespace skipwagon {

namespace {
struct Binding {
  engine::Key key;
  int glfw;
};
constexpr Binding kKeys[] = {
    {engine::Key::Up, GLFW_KEY_UP},       {engine::Key::Down, GLFW_KEY_DOWN},
    {engine::Key::Left, GLFW_KEY_LEFT},   {engine::Key::Right, GLFW_KEY_RIGHT},
    {engine::Key::W, GLFW_KEY_W},         {engine::Key::A, GLFW_KEY_A},
    {engine::Key::S, GLFW_KEY_S},         {engine::Key::D, GLFW_KEY_D},
    {engine::Key::Space, GLFW_KEY_SPACE}, {engine::Key::Escape, GLFW_KEY_ESCAPE},
    {engine::Key::H, GLFW_KEY_H}};
}  // namespace

void WindowKeys::feed(const std::function<bool(int)>& key_down, engine::InputState& in) {
  // A key added to engine::Key without a row in the table stops the build here.
  static_assert(std::size(kKeys) == kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    const bool down = key_down(kKeys[i].glfw);
    if (down != was_down_[i]) in.set_key(kKeys[i].key, down);
    was_down_[i] = down;
  }
}

}  // namespace skipwagon
