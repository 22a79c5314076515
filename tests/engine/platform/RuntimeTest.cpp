/*
 * Runs a headless Runtime for two frames to show that stepping the engine commits preference
 * writes by itself, with no commit call in the test.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/MemoryPrefsBackend.h"

namespace {

struct Writer : engine::Behaviour {
  void update() override {
    engine::Prefs::current()->set_int("frames",
                                      static_cast<std::int32_t>(engine::Time::frame_count()));
  }
};

TEST(RuntimeTest, WritesAreCommittedAtTheEndOfTheFrameTheyHappenIn) {
  // Shared with the backend, so the test can inspect what was stored after the backend itself has
  // moved into the runtime.
  auto storage = std::make_shared<engine::MemoryPrefsBackend::Storage>();
  auto rt = engine::Runtime::headless(std::make_unique<engine::MemoryPrefsBackend>(storage));
  rt->engine().add_scene("A", [](engine::Scene& s) { s.create("w").add_component<Writer>(); });
  rt->engine().load_scene("A");
  rt->engine().step(0.01);
  rt->engine().step(0.01);
  ASSERT_TRUE(storage->data.count("frames"));
  // The second step's update wrote 2, so that frame's own write is already stored.
  EXPECT_EQ(std::get<std::int32_t>(storage->data.at("frames")), 2);
  EXPECT_FALSE(rt->prefs().dirty());
  EXPECT_EQ(engine::Platform::current(), &rt->platform());
}

}  // namespace
