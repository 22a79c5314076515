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
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/ScreenRules.h"
#include "game/controls/ControlLayoutEditor.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/scenes/SceneRun.h"

namespace {

using engine::Rect;
using engine::Vec2;

// One run of the game on a store that outlives it, as the file on disk does.
struct GameRun : test::SceneRun {
  using SceneRun::SceneRun;
  // The main menu, its settings, then the layout mode.
  void open_layout_mode() {
    engine.load_scene("MainMenu");
    run(0.5);
    ASSERT_TRUE(tap("Setting"));
    run(0.3);
    ASSERT_TRUE(tap("ControlsLayout"));
    run(0.3);
  }
  // Two fingers 100 px apart, one above and one below `c`, spread to 150 by the lower one.
  void spread(Vec2 c) {
    ui.pointer_down(1, c - Vec2(0, 50));
    ui.pointer_down(2, c + Vec2(0, 50));
    ui.pointer_move(2, c + Vec2(0, 100));
    ui.pointer_up(2, c + Vec2(0, 100));
    ui.pointer_up(1, c - Vec2(0, 50));
    run(0.1);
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
    ASSERT_NO_FATAL_FAILURE(a.open_layout_mode());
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

    // The horn pinched where it now is: two fingers 100 px apart spread to 150. It grows away
    // from its bottom right corner, which stays.
    a.spread(centre(horn));
    const Rect pinched = a.screen("LayoutHorn");
    EXPECT_NEAR(pinched.w, horn.w * 1.5f, 0.5f);
    EXPECT_NEAR(pinched.h, horn.h * 1.5f, 0.5f);
    EXPECT_NEAR(pinched.x + pinched.w, horn.x + horn.w, 0.5f);
    // The accelerator pinched the same way would cover the brake beside it: it keeps its size,
    // and the layout mode says what was in the way.
    const Rect pedal = a.screen("LayoutAccelerate");
    a.spread(centre(pedal));
    expect_same(a.screen("LayoutAccelerate"), pedal, "the accelerator, pinched onto the brake");
    EXPECT_EQ(a.engine.find("LayoutReadout")->get_component<engine::Text>()->text(),
              "Not there: Accelerate covers Brake");

    // Left-handed, then done: the settings come back.
    ASSERT_TRUE(a.tap("LayoutMirror"));
    a.run(0.1);
    horn = a.screen("LayoutHorn");
    accelerate = a.screen("LayoutAccelerate");
    steer_left = a.screen("LayoutSteerLeft");
    EXPECT_GT(steer_left.x, 1920 / 2) << "the steering buttons went to the right";
    EXPECT_NEAR(horn.x, 1920 - (pinched.x + pinched.w), 0.5f) << "the horn went left";
    ASSERT_TRUE(a.tap("LayoutDone"));
    a.run(0.3);
    EXPECT_TRUE(a.engine.find("Settings"));
  }

  // The next run: every control of the mission is where the layout mode showed it.
  {
    GameRun b(storage);
    ASSERT_NO_FATAL_FAILURE(b.start_mission());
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
    ASSERT_NO_FATAL_FAILURE(c.open_layout_mode());
    ASSERT_TRUE(c.tap("LayoutReset"));
    c.run(0.1);
    EXPECT_EQ(c.rt->prefs().get_string("ControlLayout"), "");
    const Rect h = c.screen("LayoutHorn");
    EXPECT_NEAR(h.x, 1920 - 340 - 200, 0.5f);
  }
  scheme.set_scheme(engine::ControlSettings::kDefaultScheme);
}

// Hostile stored layouts (hand-edited, damaged, from a bigger screen) and editor sequences that
// try to put one control on another: in the layout mode after every action, and in the mission
// that follows with every steering scheme, each control is whole on screen, apart from the
// others and reached by a tap at its centre. A stored layout that cannot be used is replaced by
// the default, which the mission says in one line and stores.
TEST(ControlLayoutSceneTest, NoStoredLayoutOrEditingHidesAControl) {
  struct Case {
    const char* what;
    const char* stored;
    std::vector<std::string> actions;  // "tap LayoutSteerLeft" presses the stand-in at its centre
    bool replaced;                     // the stored layout is given up for the default
    bool refused = false;              // the layout mode says it kept a control off another
  };
  const std::vector<std::string> six_right(6, "LayoutRight");
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"\"<\" nudged onto \">\"", "", then({"tap LayoutSteerLeft"}, six_right), false, true},
      {"the brake nudged onto the accelerator", "",
       then({"tap LayoutBrake"}, std::vector<std::string>(8, "LayoutRight")), false, true},
      {"the horn nudged up to the top row, then right onto the minimap", "",
       then(then({"tap LayoutHorn"}, std::vector<std::string>(12, "LayoutUp")),
            std::vector<std::string>(6, "LayoutRight")),
       false, true},
      {"the accelerator grown over the brake", "",
       then({"tap LayoutAccelerate"}, std::vector<std::string>(10, "LayoutLarger")), false, true},
      {"left-handed, \">\" nudged onto \"<\"", "",
       then({"LayoutMirror", "tap LayoutSteerRight"}, std::vector<std::string>(6, "LayoutLeft")),
       false, true},
      {"as the editor once stored the nudges", "SteerLeft=240,0,1", {"tap LayoutSteerRight"}, true},
      {"both steering buttons far off screen",
       "SteerLeft=1e30,1e30,1;SteerRight=1e30,1e30,1",
       {"tap LayoutSteerLeft", "LayoutLeft"},
       true},
      {"every control far off the other way",
       "SteerLeft=-1e30,-1e30,1;SteerRight=-1e30,-1e30,1;Accelerate=-1e30,-1e30,1;"
       "Brake=-1e30,-1e30,1;Horn=-1e30,-1e30,1.8;SteeringWheel=-1e30,0,1;Joystick=0,-1e30,1",
       {},
       true},
      {"the pedals at full size on each other",
       "mirror=1;Accelerate=0,0,1.8;Brake=250,0,1.8",
       {},
       true},
      {"not numbers", "SteerLeft=nan,nan,1;Horn=inf,0,1;Brake=0x10,1e999,1", {}, false},
      {"the horn on the minimap", "Horn=300,-260,1", {}, true},
  };
  auto& scheme = engine::ControlSettings::instance();
  // Mission 1 up to its driving controls; each control of every scheme checked there.
  auto check_mission = [&](GameRun& b) {
    ASSERT_NO_FATAL_FAILURE(b.start_mission());
    for (int s = 0; s < 4; ++s) {
      scheme.set_scheme(static_cast<engine::SteeringScheme>(s));
      for (const test::screen::Shape& shape :
           {test::screen::Shape{"16:9", {1920, 1080}, false, false},
            test::screen::Shape{"844x390", {844, 390}, false, true}}) {
        b.ui.set_screen_size(shape.css);
        b.run(1.0 / 60);
        auto found = test::screen::problems(b.engine, b.ui, shape);
        const Rect map = b.screen("MiniMap");
        for (const auto& control : test::screen::controls(b.engine))
          if (test::screen::overlap(control.r, map)) found.push_back(control.name + " on the map");
        EXPECT_EQ(found, std::vector<std::string>{}) << "scheme " << s << " at " << shape.name;
      }
    }
    b.ui.set_screen_size({1920, 1080});
    scheme.set_scheme(engine::SteeringScheme::TouchButtons);
  };
  auto stored = [](const char* layout) {
    auto storage = std::make_shared<engine::MemoryPrefsBackend::Storage>();
    storage->data["ControlLayout"] = engine::PrefValue{std::string(layout)};
    return storage;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scheme.set_scheme(engine::SteeringScheme::TouchButtons);
    {
      // Straight into a mission: the stored layout as it is, or the default and a line saying so.
      GameRun first(stored(c.stored));
      check_mission(first);
      const engine::GameObject* notice = first.engine.find("LayoutNotice");
      EXPECT_EQ(notice && notice->active_in_hierarchy(), c.replaced) << "the notice";
      if (c.replaced) {
        EXPECT_EQ(first.rt->prefs().get_string("ControlLayout"), "") << "the default stored";
      }
    }
    auto storage = stored(c.stored);
    {
      GameRun a(storage);
      ASSERT_NO_FATAL_FAILURE(a.open_layout_mode());
      const test::screen::Shape shape{"16:9", {1920, 1080}, false, false};
      EXPECT_EQ(test::screen::problems(a.engine, a.ui, shape), std::vector<std::string>{})
          << "opened";
      const auto* readout = a.engine.find("LayoutReadout")->get_component<engine::Text>();
      EXPECT_EQ(readout->text() == game::ControlLayout::kReplacedNotice, c.replaced)
          << readout->text();
      for (const std::string& action : c.actions) {
        if (action.rfind("tap ", 0) == 0) {
          const Vec2 at = centre(a.screen(action.substr(4).c_str()));
          a.ui.pointer_down(1, at);
          a.ui.pointer_up(1, at);
        } else {
          ASSERT_TRUE(a.tap(action)) << action;
        }
        a.run(0.05);
        EXPECT_EQ(test::screen::problems(a.engine, a.ui, shape), std::vector<std::string>{})
            << "after " << action;
      }
      if (c.refused) {
        EXPECT_EQ(readout->text().rfind("Not there: ", 0), 0u) << readout->text();
      }
    }
    // What the layout mode stored, in the next run's mission.
    GameRun b(storage);
    check_mission(b);
  }
  scheme.set_scheme(engine::ControlSettings::kDefaultScheme);
}

}  // namespace
