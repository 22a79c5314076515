// The layout mode on the real scenes: controls dragged and pinched in the settings are where the
// next run of the game puts them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/controls/ControlLayoutEditor.h"
#include "game/scenes/GameScenes.h"

namespace {

using engine::Rect;
using engine::Vec2;

// One run of the game on a store that outlives it, as the file on disk does.
struct GameRun {
  explicit GameRun(std::shared_ptr<engine::MemoryPrefsBackend::Storage> storage)
      : rt(engine::Runtime::headless(std::make_unique<engine::MemoryPrefsBackend>(storage))) {
    game::register_scenes(rt->engine(), game::load_assets(game::GameContent::default_dir()));
  }
  std::unique_ptr<engine::Runtime> rt;
  engine::Engine& engine = rt->engine();
  engine::PhysicsWorld physics{engine};
  engine::AnimationSystem animation{engine};
  engine::UiSystem ui{{1920, 1080}};

  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine.step(1.0 / 60);
  }
  bool tap(const std::string& name) {
    for (auto* b : engine.find_objects_of_type<engine::Button>())
      if (b->game_object().name() == name && b->game_object().active_in_hierarchy())
        return b->click();
    return false;
  }
  bool press(std::string_view operation) {
    for (auto* b : engine.find_objects_of_type<engine::Button>())
      if (b->is_bound_to(operation) && b->game_object().active_in_hierarchy()) return b->click();
    return false;
  }
  // Window pixels of an object's rectangle.
  Rect screen(const char* name) {
    const engine::GameObject* o = engine.find(name);
    EXPECT_TRUE(o) << name;
    if (!o) return {};
    return o->get_component_in_parent<engine::Canvas>()->canvas_to_screen(
        engine::RectTransform::rect_of(*o));
  }
};

Vec2 centre(const Rect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

void expect_same(const Rect& a, const Rect& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 0.5f) << what;
  EXPECT_NEAR(a.y, b.y, 0.5f) << what;
  EXPECT_NEAR(a.w, b.w, 0.5f) << what;
  EXPECT_NEAR(a.h, b.h, 0.5f) << what;
}

TEST(ControlLayoutSceneTest, DraggedAndPinchedControlsAreWhereTheNextRunPutsThem) {
  auto storage = std::make_shared<engine::MemoryPrefsBackend::Storage>();
  auto& scheme = engine::ControlSettings::instance();
  scheme.set_scheme(engine::SteeringScheme::TouchButtons);
  Rect horn, accelerate, steer_left;
  {
    GameRun a(storage);
    a.engine.load_scene("MainMenu");
    a.run(0.5);
    ASSERT_TRUE(a.tap("Setting"));
    a.run(0.3);
    ASSERT_TRUE(a.tap("ControlsLayout"));
    a.run(0.3);
    ASSERT_TRUE(a.engine.find("ControlsLayoutPanel"));
    EXPECT_FALSE(a.engine.find("Settings")) << "the layout mode has the screen to itself";

    // The horn dragged up and left with one finger, in three moves.
    const Rect before = a.screen("LayoutHorn");
    Vec2 p = centre(before);
    a.ui.pointer_down(1, p);
    for (int k = 0; k < 3; ++k) {
      p += Vec2(-100, -60);
      a.ui.pointer_move(1, p);
      a.run(1.0 / 60);
    }
    a.ui.pointer_up(1, p);
    a.run(0.1);
    horn = a.screen("LayoutHorn");
    EXPECT_NEAR(horn.x, before.x - 300, 0.5f);
    EXPECT_NEAR(horn.y, before.y - 180, 0.5f);

    // The accelerator pinched: two fingers 100 px apart spread to 150.
    const Rect pedal = a.screen("LayoutAccelerate");
    const Vec2 c = centre(pedal);
    a.ui.pointer_down(1, c - Vec2(0, 50));
    a.ui.pointer_down(2, c + Vec2(0, 50));
    a.ui.pointer_move(2, c + Vec2(0, 100));
    a.ui.pointer_up(2, c + Vec2(0, 100));
    a.ui.pointer_up(1, c - Vec2(0, 50));
    a.run(0.1);
    accelerate = a.screen("LayoutAccelerate");
    EXPECT_NEAR(accelerate.w, pedal.w * 1.5f, 0.5f);
    EXPECT_NEAR(accelerate.h, pedal.h * 1.5f, 0.5f);

    // Left-handed, then done: the settings come back.
    ASSERT_TRUE(a.tap("LayoutMirror"));
    a.run(0.1);
    horn = a.screen("LayoutHorn");
    accelerate = a.screen("LayoutAccelerate");
    steer_left = a.screen("LayoutSteerLeft");
    EXPECT_GT(steer_left.x, 1920 / 2) << "the steering buttons went to the right";
    EXPECT_NEAR(horn.x, 1920 - (before.x - 300) - before.w, 0.5f) << "the horn went left";
    ASSERT_TRUE(a.tap("LayoutDone"));
    a.run(0.3);
    EXPECT_TRUE(a.engine.find("Settings"));
  }

  // The next run: every control of the mission is where the layout mode showed it.
  {
    GameRun b(storage);
    b.engine.load_scene("GamePlay");
    b.run(0.5);
    // Mission 1: its cutscene skipped and its briefing read, the controls come up.
    ASSERT_TRUE(b.press("SkipCutScene1"));
    b.run(0.5);
    ASSERT_TRUE(b.press("GotItBtnLevel1"));
    b.run(0.5);
    ASSERT_TRUE(b.press("GotItBtnLevel1"));
    b.run(0.5);
    expect_same(b.screen("Horn"), horn, "Horn");
    expect_same(b.screen("Accelerate"), accelerate, "Accelerate");
    expect_same(b.screen("SteerLeft"), steer_left, "SteerLeft");
    // The minimap swapped sides with them, clear of every control.
    const Rect map = b.screen("MiniMap");
    EXPECT_NEAR(map.x, 30, 0.5f);
    for (const char* c : {"Horn", "Accelerate", "Brake", "SteerLeft", "SteerRight"}) {
      const Rect r = b.screen(c);
      EXPECT_FALSE(r.x < map.x + map.w && map.x < r.x + r.w && r.y < map.y + map.h &&
                   map.y < r.y + r.h)
          << c << " is on the minimap";
    }
    // The same layout for every scheme: with the wheel, it sits where the buttons were mirrored
    // to, in the bottom right corner.
    scheme.set_scheme(engine::SteeringScheme::SteeringWheel);
    b.run(0.1);
    const Rect wheel = b.screen("SteeringWheel");
    EXPECT_NEAR(wheel.x + wheel.w, 1920 - 40, 0.5f);
    EXPECT_NEAR(wheel.y + wheel.h, 1080 - 40, 0.5f);
  }

  // Reset brings back the default, saved for the run after.
  {
    GameRun c(storage);
    c.engine.load_scene("MainMenu");
    c.run(0.5);
    ASSERT_TRUE(c.tap("Setting"));
    c.run(0.3);
    ASSERT_TRUE(c.tap("ControlsLayout"));
    c.run(0.3);
    ASSERT_TRUE(c.tap("LayoutReset"));
    c.run(0.1);
    EXPECT_EQ(c.rt->prefs().get_string("ControlLayout"), "");
    const Rect h = c.screen("LayoutHorn");
    EXPECT_NEAR(h.x, 1920 - 480 - 160, 0.5f);
  }
  scheme.set_scheme(engine::ControlSettings::kDefaultScheme);
}

}  // namespace
