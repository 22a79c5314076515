#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>

#include "WindowKeys.h"

namespace {

TEST(WindowKeys, PassesThePlayersKeysAndLeavesAScriptsHeldKeyAlone) {
  skipwagon::WindowKeys keys;
  engine::InputState in;
  std::set<int> down;  // what the window reports held
  auto feed = [&] { keys.feed([&](int k) { return down.count(k) > 0; }, in); };

  in.set_key(engine::Key::Up, true);  // a script holds the accelerator
  feed();
  feed();
  EXPECT_TRUE(in.key(engine::Key::Up)) << "the window's idle keys must not let go of it";

  down = {GLFW_KEY_LEFT, GLFW_KEY_SPACE};
  feed();
  EXPECT_TRUE(in.key(engine::Key::Left));
  EXPECT_TRUE(in.key(engine::Key::Space));
  down.clear();
  feed();
  EXPECT_FALSE(in.key(engine::Key::Left));
  EXPECT_FALSE(in.key(engine::Key::Space));
  EXPECT_TRUE(in.key(engine::Key::Up));

  down = {GLFW_KEY_UP};  // the player presses and releases the same key: it is theirs now
  feed();
  down.clear();
  feed();
  EXPECT_FALSE(in.key(engine::Key::Up));
}

}  // namespace
