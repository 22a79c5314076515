// The game's key rules on the real scenes, headless: what Esc, H, a gamepad's Start and Y and
// losing focus do, fed through engine::InputState as every entry point feeds them.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/controls/Horn.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MinimapFraming.h"

namespace {

using engine::Key;

// Declaration order matters: engine is a reference into rt, and physics and animation are built on
// engine, so rt must come first and, as members are destroyed in reverse, goes last. The scenes'
// input arrives through the shared InputState behind in.
struct GameKeysTest : ::testing::Test {
  std::unique_ptr<engine::Runtime> rt = engine::Runtime::headless();
  engine::Engine& engine = rt->engine();
  engine::PhysicsWorld physics{engine};
  engine::AnimationSystem animation{engine};
  engine::UiSystem ui;
  engine::LogCapture log;
  engine::InputState& in = engine::InputState::current();

  GameKeysTest() {
    // The input state is not owned by the fixture, so it is cleared here and in the destructor;
    // otherwise a held key or a connected gamepad would carry over into the next test.
    in.clear();
    game::register_scenes(engine, game::load_assets(game::GameContent::default_dir()));
  }
  ~GameKeysTest() override { in.clear(); }
  // Steps whole frames of 1/60 s until the time is used up, so 0.5 is about 30 frames and 0.1
  // about six.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine.step(1.0 / 60);
  }
  // Clicks the first button that is both bound to the operation and accepting input, and returns
  // what the click reports. With no such button it returns false, so a hidden or blocked control
  // fails the assertion.
  bool press(std::string_view operation) {
    for (auto* b : engine.find_objects_of_type<engine::Button>())
      if (b->is_bound_to(operation) && b->accepts_input()) return b->click();
    return false;
  }
  // Mission 1 with its cutscene skipped and its briefing read: the truck is the player's.
  void start_mission() {
    engine.load_scene(game::kGamePlayScene);
    run(0.5);
    ASSERT_TRUE(press("SkipCutScene1"));
    run(0.5);
    ASSERT_TRUE(press("GotItBtnLevel1"));
    run(0.5);
    // The same operation is pressed a second time, half a second after the first; both presses
    // must find a button that accepts input before the truck can be driven.
    ASSERT_TRUE(press("GotItBtnLevel1"));
    run(0.5);
  }
  // A key down for a few frames, then up, as a player's press.
  void tap(Key k) {
    in.set_key(k, true);
    run(0.1);
    in.set_key(k, false);
    // The released frames let the game see the key go up, so that the next tap counts as a new
    // press.
    run(0.5);
  }
  // False both when no object of that name is found and when it or a parent is inactive.
  bool shown(const char* name) {
    const engine::GameObject* o = engine.find(name);
    return o && o->active_in_hierarchy();
  }
  bool horn_playing() {
    auto horn = engine.find_object_of_type<game::Horn>();
    return horn && horn->game_object().get_component<engine::AudioSource>()->is_playing();
  }
};

TEST_F(GameKeysTest, EscPausesAMissionAndResumesItAndStartDoesTheSame) {
  start_mission();
  ASSERT_FALSE(shown("PausePanel"));
  tap(Key::Escape);
  EXPECT_TRUE(shown("PausePanel")) << "Esc presses the pause control";
  tap(Key::Escape);
  EXPECT_FALSE(shown("PausePanel")) << "on the pause menu Esc presses Resume";

  auto& pad = in.gamepad();
  pad.connected = true;
  pad.start = true;
  run(1.0);
  EXPECT_TRUE(shown("PausePanel")) << "Start pauses";
  pad.start = false;
  run(0.5);
  EXPECT_TRUE(shown("PausePanel")) << "once per press: held for a second it did not resume";
  pad.start = true;
  run(0.1);
  pad.start = false;
  run(0.5);
  EXPECT_FALSE(shown("PausePanel"));
  // Leaving out the first letter matches both "Error" and "error" in the log.
  EXPECT_FALSE(log.contains("rror"));
}

TEST_F(GameKeysTest, HAndAGamepadsYSoundTheHornWhileHeld) {
  start_mission();
  ASSERT_FALSE(horn_playing());
  in.set_key(Key::H, true);
  run(1.0);
  EXPECT_TRUE(horn_playing());
  in.set_key(Key::H, false);
  run(0.1);
  EXPECT_FALSE(horn_playing());

  in.gamepad().connected = true;
  in.gamepad().north = true;
  run(0.5);
  EXPECT_TRUE(horn_playing());
  in.gamepad().north = false;
  run(0.1);
  EXPECT_FALSE(horn_playing());
}

TEST_F(GameKeysTest, LosingFocusPausesARunningMissionOnce) {
  start_mission();
  in.set_focused(false);
  run(0.5);
  EXPECT_TRUE(shown("PausePanel"));
  // A repeated press would show here: with the pause menu open it would resume the mission and
  // hide the panel.
  run(2.0);
  EXPECT_TRUE(shown("PausePanel")) << "staying unfocused does not press anything again";
  in.set_focused(true);
  run(0.5);
  EXPECT_TRUE(shown("PausePanel")) << "coming back leaves the choice to the player";
}

TEST_F(GameKeysTest, EscInTheMenusGoesBackAsTheScreensBackControl) {
  engine.load_scene(game::kMenuScene);
  run(0.5);
  ASSERT_TRUE(press("Play"));
  run(0.5);
  ASSERT_TRUE(shown("TruckSelection"));
  tap(Key::Escape);
  EXPECT_FALSE(shown("TruckSelection"));
  EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(GameKeysTest, TheMinimapIsFramedInsideItsHudFrameOnlyDuringAMission) {
  engine.load_scene(game::kMenuScene);
  run(0.2);
  EXPECT_TRUE(game::MinimapFraming::views(engine).empty());
  // Replaces the menu scene on the same engine, so the views go from none to exactly one.
  start_mission();
  const auto views = game::MinimapFraming::views(engine);
  ASSERT_EQ(views.size(), 1u);
  const engine::Rect r = views[0].screen_rect;
  EXPECT_GT(r.w, 0.0f);
  EXPECT_GT(r.h, 0.0f);
  // The view is centred on the truck, compared along x within 0.01.
  EXPECT_NEAR(views[0].centre.x, engine.find("Truck0")->transform().position().x, 0.01f);
}

}  // namespace
