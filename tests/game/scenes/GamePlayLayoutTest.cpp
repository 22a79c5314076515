// The mission's screens at the shapes players hold (tests/game/ScreenRules.h): the cutscene, the
// briefing, driving with each steering scheme right- and left-handed, an arrival's objective,
// pause and the result panels. On a phone in landscape the accelerator must also sit under the
// right thumb (under the left one, mirrored), the brake beside it, and the minimap where no
// thumb rests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/ScreenRules.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/scenes/SceneRun.h"

namespace {

using test::screen::on_screen;
using test::screen::Shape;

constexpr float kThumbReach = 110.0f;  // CSS px from the screen's side to the accelerator's centre

struct GamePlayLayoutTest : ::testing::Test, test::SceneRun {
  ~GamePlayLayoutTest() override {
    engine::ControlSettings::instance().set_scheme(engine::ControlSettings::kDefaultScheme);
  }
  engine::GameObject& obj(const char* name) {
    engine::GameObject* o = engine.active_scene()->find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  // The screen as shown now, at every shape; `extra` adds the screen's own rules.
  void check(const std::string& what,
             const std::function<void(const Shape&, std::vector<std::string>&)>& extra = {}) {
    for (const Shape& shape : test::screen::kShapes) {
      ui.set_screen_size(shape.css);
      engine.step(1.0 / 60);
      auto found = test::screen::problems(engine, ui, shape);
      if (extra) extra(shape, found);
      EXPECT_EQ(found, std::vector<std::string>{}) << what << " at " << shape.name;
    }
    ui.set_screen_size({1920, 1080});
  }
  // Mission 1 from its start to the driving controls.
  void start_mission(const std::string& layout, bool check_on_the_way) {
    rt->prefs().set_string("ControlLayout", layout);
    if (check_on_the_way)
      SceneRun::start_mission([&](const char* what) { check(what); });
    else
      SceneRun::start_mission();
  }
};

TEST_F(GamePlayLayoutTest, DrivingPutsThePedalsUnderTheThumbAndTheMapWhereNoThumbRests) {
  using engine::SteeringScheme;
  for (bool mirrored : {false, true}) {
    start_mission(mirrored ? "mirror=1" : "", false);
    for (SteeringScheme scheme : {SteeringScheme::Tilt, SteeringScheme::TouchButtons,
                                  SteeringScheme::SteeringWheel, SteeringScheme::Joystick}) {
      engine::ControlSettings::instance().set_scheme(scheme);
      const bool pedals = scheme != SteeringScheme::Joystick;
      check("driving, scheme " + std::to_string(static_cast<int>(scheme)) +
                (mirrored ? ", left-handed" : ""),
            [&](const Shape& shape, std::vector<std::string>& found) {
              const engine::Rect map = on_screen(obj("MiniMap"));
              for (const auto& c : test::screen::controls(engine))
                if (test::screen::overlap(c.r, map)) found.push_back(c.name + " is on the minimap");
              if (map.y + map.h / 2 > shape.css.y / 2)
                found.push_back("the minimap is in the bottom half, under the thumbs");
              if (!pedals || shape.css.x != 844.0f) return;
              const engine::Rect go = on_screen(obj("Accelerate"));
              const engine::Rect brake = on_screen(obj("Brake"));
              const float from_side = mirrored ? go.x + go.w / 2 : shape.css.x - (go.x + go.w / 2);
              if (from_side > kThumbReach)
                found.push_back("the accelerator's centre is " + std::to_string(from_side) +
                                " px from the side");
              const bool inward = mirrored ? brake.x >= go.x + go.w : brake.x + brake.w <= go.x;
              const bool level = brake.y < go.y + go.h && go.y < brake.y + brake.h;
              if (!inward || !level) found.push_back("the brake is not beside the accelerator");
            });
    }
  }
}

TEST_F(GamePlayLayoutTest, EveryPanelOfAMissionKeepsItsControlsApartWholeAndFingerSized) {
  start_mission("", true);
  // An arrival: the objective's "Go!" over the hidden controls.
  obj("Controls").set_active(false);
  obj("ObjectivePanel").set_active(true);
  check("an arrival's objective");
  obj("ObjectivePanel").set_active(false);
  obj("Controls").set_active(true);
  check("driving on");

  ASSERT_TRUE(press("PauseBtn"));
  run(0.6);
  check("the pause menu");
  ASSERT_TRUE(press("Resume"));
  run(0.2);

  // The result panels as their missions' ends show them: over a HUD that is hidden.
  obj("GamePlayUI").set_active(false);
  for (const char* panel : {"LevelCompletePanel", "LevelFailedPanel", "RateUsPanel"}) {
    obj(panel).set_active(true);
    run(0.7);
    check(panel);
    obj(panel).set_active(false);
  }
}

}  // namespace
