#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneCheck.h"

namespace {

// The real scenes on the headless runtime, as the sim runs them.
struct GameScenesTest : ::testing::Test {
  std::unique_ptr<engine::Runtime> rt = engine::Runtime::headless();
  engine::Engine& engine = rt->engine();
  engine::PhysicsWorld physics{engine};
  engine::AnimationSystem animation{engine};
  engine::UiSystem ui;
  engine::LogCapture log;

  GameScenesTest() { game::register_scenes(engine, game::load_assets(game::GameContent::default_dir())); }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine.step(1.0 / 60);
  }
  // Presses the active button bound to `operation`, as a player's click would.
  bool press(std::string_view operation) {
    for (auto* b : engine.find_objects_of_type<engine::Button>())
      if (b->is_bound_to(operation) && b->game_object().active_in_hierarchy()) return b->click();
    return false;
  }
};

TEST_F(GameScenesTest, EveryScenePassesTheSceneCheck) {
  for (int i = 0; i < engine.scene_count_in_build(); ++i) {
    engine.load_scene(i);
    EXPECT_EQ(game::SceneCheck::problems(*engine.active_scene()), std::vector<std::string>{})
        << engine.scene_name_at(i);
  }
}

TEST_F(GameScenesTest, FirstLaunchAsksForConsentThenOpensTheMainMenu) {
  engine.load_scene(0);
  run(10);
  EXPECT_EQ(engine.active_scene()->name(), "Startup") << "nothing moves on before the answer";
  ASSERT_TRUE(press("OnClickYes"));
  run(6.5);
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
  EXPECT_TRUE(engine.find("MainMenuPanel"));
  EXPECT_FALSE(log.contains("MissingReference"));
  EXPECT_EQ(rt->prefs().get_int("TermsShown"), 1);
}

}  // namespace
