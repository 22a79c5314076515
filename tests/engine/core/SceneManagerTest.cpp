/*
 * Checks how scenes are picked from the build list and when a load takes effect. The fixture
 * registers three scenes, whose positions follow the order of registration. A plain load made
 * outside a frame switches at once, one asked for by a handler waits for the end of a frame, and
 * an asynchronous one spreads over several frames and reports its progress.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::Engine;
using engine::Scene;

namespace {

struct SceneManagerTest : ::testing::Test {
  Engine engine;
  // Counts how often "MainMenu" is built, which shows whether a load built it a second time.
  int builds_b = 0;
  void SetUp() override {
    engine.add_scene("Startup", [](Scene& s) { s.create("logo"); });
    engine.add_scene("MainMenu", [this](Scene& s) {
      ++builds_b;
      s.create("menu");
    });
    engine.add_scene("GamePlay", [](Scene& s) { s.create("truck"); });
  }
};

TEST_F(SceneManagerTest, BuildListByNameAndPosition) {
  EXPECT_EQ(engine.scene_count_in_build(), 3);
  EXPECT_EQ(engine.build_index_of("GamePlay"), 2);
  engine.load_scene(0);
  EXPECT_EQ(engine.active_scene()->name(), "Startup");
  engine.load_scene(engine.active_scene()->build_index() + 1);
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
  EXPECT_EQ(engine.active_scene()->find("logo"), nullptr);

  engine::LogCapture logs;
  EXPECT_FALSE(engine.load_scene("Nowhere"));
  EXPECT_FALSE(engine.load_scene(7));
  EXPECT_FALSE(engine.load_scene_async(""));
  // A refused load leaves the current scene in place, whether it was asked for by name or by
  // position.
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu") << "a bad name changes nothing";
  EXPECT_EQ(logs.count("not in the build list"), 2);
}

TEST_F(SceneManagerTest, AsynchronousLoadReportsProgressAndSwitchesByItself) {
  engine.load_scene("MainMenu");
  engine.set_async_load_seconds(0.1);
  auto op = engine.load_scene_async("GamePlay");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  // The limit of 100 steps ends the loop if the load never finishes; the assertion after it then
  // fails instead of the test hanging.
  while (!op->done() && progress.size() < 100) {
    engine.step(0.02);
    progress.push_back(op->progress());
    if (!op->done()) {
      EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
    }
  }
  ASSERT_TRUE(op->done());
  EXPECT_EQ(engine.active_scene()->name(), "GamePlay");
  ASSERT_GE(progress.size(), 4u) << "the load takes several frames";
  // Progress must rise strictly from one frame to the next, so a repeated value fails too.
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  engine.step(0.02);
  EXPECT_EQ(engine.active_scene()->name(), "GamePlay") << "switches exactly once";
  EXPECT_EQ(builds_b, 1);
}

TEST_F(SceneManagerTest, TimeScaleDoesNotHoldBackAnAsyncLoad) {
  engine.load_scene("MainMenu");
  engine.set_time_scale(0);
  auto op = engine.load_scene_async("GamePlay");
  // Up to 60 steps of 0.02 s give the load 1.2 s of unscaled time while game time stands still.
  for (int i = 0; i < 60 && !op->done(); ++i) engine.step(0.02);
  EXPECT_TRUE(op->done());
}

}  // namespace

namespace {

TEST_F(SceneManagerTest, ALoadAskedForByAHandlerWaitsSoTheHandlersObjectOutlivesIt) {
  engine.load_scene("MainMenu");
  struct Restart : engine::Behaviour {
    Restart() { bind_operation("Restart", &Restart::Go); }
    void Go() {
      engine::Engine::current().load_scene("GamePlay");
      // Runs after the load request and touches the object the load will destroy, so it depends on
      // the switch being put off until the handler has returned.
      still_here = alive();
    }
    bool still_here = false;
  };
  auto& r = engine.active_scene()->find("menu")->add_component<Restart>();
  ASSERT_TRUE(r.call_operation("Restart"));  // as a test pressing a button outside a frame
  EXPECT_TRUE(r.still_here);
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
  // The end of this frame carries out the load and destroys "menu" along with its Restart, so `r`
  // must not be used from here on.
  engine.step(0.01);
  EXPECT_EQ(engine.active_scene()->name(), "GamePlay");
}

}  // namespace
