#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/RunState.h"
#include "game/cutscene/cUTsCENE.h"
#include "game/presentation/Level_Instruction.h"
#include "game/presentation/SaveNotice.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MinimapFraming.h"
#include "game/scenes/MinimapRoute.h"
#include "game/scenes/SceneCheck.h"
#include "game/town/GameContent.h"
#include "tests/game/scenes/SceneRun.h"

namespace {

// The log is taken before the scenes are registered, so what loading them says is in it.
struct Logged {
  engine::LogCapture log;
};

// The real scenes on the headless runtime, as the sim runs them.
struct GameScenesTest : ::testing::Test, Logged, test::SceneRun {};

TEST_F(GameScenesTest, EveryScenePassesTheSceneCheck) {
  for (int i = 0; i < engine.scene_count_in_build(); ++i) {
    engine.load_scene(i);
    EXPECT_EQ(game::SceneCheck::problems(*engine.active_scene()), std::vector<std::string>{})
        << engine.scene_name_at(i);
  }
}

TEST_F(GameScenesTest, EverySceneTellsThePlayerWhenProgressCannotBeSavedAndWhenItCanAgain) {
  auto notice = [&]() -> std::string {
    auto shown = engine.find_object_of_type<game::SaveNotice>(true);
    if (!shown) return "(no notice in this scene)";
    if (!shown->panel->active_in_hierarchy()) return "";
    return shown->message->text();
  };
  storage->fail_reason = "the disk is full";
  for (int i = 0; i < engine.scene_count_in_build(); ++i) {
    SCOPED_TRACE(engine.scene_name_at(i));
    engine.load_scene(i);
    run(0.2);
    EXPECT_EQ(notice(), i == 0 ? "" : "Progress cannot be saved: the disk is full")
        << "a scene shows the notice only once a save failed";
    storage->fail_saves = true;
    rt->prefs().set_int("Probe", i + 1);
    run(0.2);
    EXPECT_EQ(notice(), "Progress cannot be saved: the disk is full");
  }
  // 1 s of play over the three scenes: the first try and at most one retry, not one a frame.
  EXPECT_LE(storage->failed_saves, 2);

  storage->fail_saves = false;
  double waited = 0;
  for (; notice() != "Progress is saved again" && waited < 31; waited += 0.1) run(0.1);
  EXPECT_EQ(notice(), "Progress is saved again");
  EXPECT_EQ(storage->data.at("Probe"), engine::PrefValue(engine.scene_count_in_build()));
  run(4.5);
  EXPECT_EQ(notice(), "") << "the good news goes after a few seconds";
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

namespace {

TEST_F(GameScenesTest, MissionOnePlaysThroughWhenTheTruckReachesEachStop) {
  const auto content = game::GameContent::load(game::GameContent::default_dir());
  ASSERT_NO_FATAL_FAILURE(start_mission());
  engine::GameObject* truck = engine.find("Truck0");
  ASSERT_TRUE(truck);
  for (const auto& stop : content.missions()[0].stops) {
    truck->transform().set_position(stop.spot.on_road + engine::Vec3(0, 0.8f, 0));
    run(12);
    if (stop.kind == game::GameContent::Stop::Kind::Collect) {
      ASSERT_TRUE(press("Hide")) << "the next objective is shown";
    }
  }
  EXPECT_TRUE(engine.find("RateUsPanel")) << "first completion asks for a rating";
  // "Later" is a named button: its click reaches the completion through ButtonId.
  for (auto* b : engine.find_objects_of_type<engine::Button>())
    if (b->game_object().name() == "Later") b->click();
  run(0.5);
  EXPECT_TRUE(engine.find("LevelCompletePanel"));
  EXPECT_EQ(rt->prefs().get_int("UnlockedMissions"), 1);
  EXPECT_GE(rt->prefs().get_int("RewardedCoins"), 100);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("issing"), std::string::npos) << line;
}

// The minimap's route in the real scene: from the truck to the stop the mission leads to, planned
// again when the truck is somewhere else, gone while there is no stop to drive to.
TEST_F(GameScenesTest, TheMinimapRouteLeadsFromTheTruckToTheCurrentStop) {
  const auto content = game::GameContent::load(game::GameContent::default_dir());
  ASSERT_NO_FATAL_FAILURE(start_mission());
  engine::GameObject* truck = engine.find("Truck0");
  auto route = engine.find_object_of_type<game::MinimapRoute>();
  ASSERT_TRUE(truck && route);
  const auto& stops = content.missions()[0].stops;
  auto flat_gap = [](const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec3(a.x - b.x, 0, a.z - b.z));
  };
  auto check = [&](const engine::Vec3& to) {
    const auto& pts = route->tracker().points();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_LT(flat_gap(pts.back(), to), 1.0f) << "it ends at the stop";
    EXPECT_LT(flat_gap(pts.front(), truck->transform().position()), 6.0f) << "from the truck";
    for (const auto& p : pts) EXPECT_TRUE(content.town().roads().on_road(p)) << p.x << "," << p.z;
  };
  check(stops[0].spot.on_road);
  const int plans = route->tracker().plans();
  // The renderer gets it as the map's line.
  const auto views = game::MinimapFraming::views(engine);
  ASSERT_EQ(views.size(), 1u);
  ASSERT_EQ(views[0].lines.size(), 1u);
  EXPECT_EQ(views[0].lines[0].points, route->tracker().points());

  // Somewhere else in town, as after a wrong turn: planned again from there.
  truck->transform().set_position(content.town().junction(3, 3) + engine::Vec3(2.5f, 0.8f, 20));
  run(0.2);
  EXPECT_EQ(route->tracker().plans(), plans + 1);
  check(stops[0].spot.on_road);

  // At the stop: no route during the loading scene, then the way to the next stop.
  truck->transform().set_position(stops[0].spot.on_road + engine::Vec3(0, 0.8f, 0));
  run(3);
  EXPECT_TRUE(route->tracker().points().empty());
  run(9);
  ASSERT_TRUE(press("Hide"));
  run(0.2);
  EXPECT_TRUE(engine.find("MiniMap")) << "Go! brings the minimap back for the next stop";
  check(stops[1].spot.on_road);
}

}  // namespace

namespace {

TEST_F(GameScenesTest, SettingsLeadBackToTheScreenTheyWereOpenedFrom) {
  engine.load_scene("MainMenu");
  run(0.5);
  struct Step {
    const char* button;
    const char* shown;  // an object that must then be active
  };
  // Garage → settings → back lands in the garage; mission selection → back → settings → back
  // lands in the garage; after choosing a truck, settings return to mission selection.
  const Step journey[] = {
      {"Play", "TruckSelection"},      {"GarageSetting", "Settings"},
      {"BackPress", "TruckSelection"}, {"SelectBtn", "LevelSelectionScreen"},
      {"Backbtn", "TruckSelection"},   {"GarageSetting", "Settings"},
      {"BackPress", "TruckSelection"}, {"SelectBtn", "LevelSelectionScreen"},
      {"LevelsSetting", "Settings"},   {"BackPress", "LevelSelectionScreen"},
  };
  for (const auto& step : journey) {
    ASSERT_TRUE(tap(step.button)) << step.button;
    run(0.3);
    EXPECT_TRUE(engine.find(step.shown)) << "after " << step.button;
  }
  EXPECT_FALSE(engine.find("Settings"));
  EXPECT_FALSE(log.contains("issing"));
}

// trucks.json is the one source of a truck's paint: the garage, the mission's trucks and the
// unloading site's models all wear it, each truck its own.
TEST_F(GameScenesTest, EveryTruckIsPaintedInItsContentColourWhereverItIsShown) {
  const auto content = game::GameContent::load(game::GameContent::default_dir());
  auto wears = [](engine::GameObject* model, const engine::Color& c) {
    engine::GameObject* cab = model ? model->find_child("Cab") : nullptr;
    if (!cab) return false;
    for (const engine::Vertex& v : cab->get_component<engine::MeshRenderer>()->mesh()->vertices())
      if (v.rgba[0] == engine::unit_to_byte(c.r) && v.rgba[1] == engine::unit_to_byte(c.g) &&
          v.rgba[2] == engine::unit_to_byte(c.b))
        return true;
    return false;
  };
  engine.load_scene("MainMenu");
  engine::Scene& menu = *engine.active_scene();
  for (std::size_t i = 0; i < content.trucks().size(); ++i)
    for (std::size_t j = 0; j < content.trucks().size(); ++j)
      EXPECT_EQ(wears(menu.find("TruckContainer")->find_child("Truck" + std::to_string(i)),
                      content.trucks()[j].look.paint),
                i == j)
          << "garage truck " << i << ", paint " << j;
  engine.load_scene("GamePlay");
  engine::Scene& play = *engine.active_scene();
  for (std::size_t i = 0; i < content.trucks().size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Color& paint = content.trucks()[i].look.paint;
    EXPECT_TRUE(wears(play.find("Trucks")->child(i)->find_child("Loader/Model"), paint));
    EXPECT_TRUE(wears(play.find("UnloadingScene")->find_child("Model" + std::to_string(i)), paint));
  }
}

// The HUD is laid out by anchors, so a screen shape the layout was not drawn on can push two
// widgets into each other: a thumb then presses the wrong one, or a gauge hides under a button.
TEST_F(GameScenesTest, HudWidgetsStayApartAndOnScreenFromPortraitToPhoneLandscape) {
  ASSERT_TRUE(engine.load_scene("GamePlay"));
  engine.step(1.0 / 60);
  const engine::Scene& scene = *engine.active_scene();
  auto rect = [&](const char* name) {
    const engine::GameObject* o = scene.find(name);
    EXPECT_TRUE(o) << name;
    return o ? engine::RectTransform::rect_of(*o) : engine::Rect{};
  };
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // Widgets shown together: the top row, and each steering scheme's controls with the rest of
  // the bottom row.
  const std::vector<std::vector<const char*>> groups = {
      {"Pause", "CoinBox", "TimerBox", "ProgressCircle", "HealthBarBox", "FuelBarBox", "MiniMap",
       "ObjectiveText"},
      {"SteerLeft", "SteerRight", "Brake", "Accelerate", "Horn", "MiniMap"},
      {"SteeringWheel", "Brake", "Accelerate", "Horn", "MiniMap"},
      {"Joystick", "Horn", "MiniMap"},
  };
  // From 4:3 to a wide phone, and desktop windows stood up (2:3, 9:16).
  const engine::Vec2 screens[] = {{1024, 768},  {1280, 800}, {1280, 720}, {1560, 720},
                                  {2400, 1080}, {600, 900},  {608, 1080}};
  for (const engine::Vec2& screen : screens) {
    ui.set_screen_size(screen);
    const engine::Rect canvas = engine::RectTransform::rect_of(*scene.find("HudCanvas"));
    for (const auto& group : groups)
      for (std::size_t i = 0; i < group.size(); ++i) {
        const engine::Rect a = rect(group[i]);
        EXPECT_TRUE(a.x >= canvas.x && a.y >= canvas.y && a.x + a.w <= canvas.x + canvas.w &&
                    a.y + a.h <= canvas.y + canvas.h)
            << group[i] << " leaves a " << screen.x << "x" << screen.y << " screen";
        for (std::size_t j = i + 1; j < group.size(); ++j)
          EXPECT_FALSE(overlap(a, rect(group[j])))
              << group[i] << " and " << group[j] << " overlap on " << screen.x << "x" << screen.y;
      }
  }
}

}  // namespace

// Mission 1's cutscene as a player watches it: every line is typed out and shown whole before
// the next begins (a line too long for its gap was cut into by the next, and the two mixed in
// the panel), and its speaker's voice plays while it types.
TEST_F(GameScenesTest, EachCutsceneLineIsShownWholeWithItsVoiceBeforeTheNext) {
  game::runstate::LevelSelection::levelNum = 0;
  engine.load_scene("GamePlay");
  auto* cut = engine.find_object_of_type<game::cUTsCENE>().get_if();
  ASSERT_NE(cut, nullptr);
  const auto lines = cut->dialogue;
  const auto voices = cut->dialogueSound;
  ASSERT_EQ(lines.size(), 5u);
  engine::GameObject* panel = cut->dialoguePanel.get_if();
  ASSERT_NE(panel, nullptr);
  const engine::Text& text = *panel->get_component<game::Level_Instruction>()->instructionText;
  const engine::AudioSource& voice = *panel->get_component<engine::AudioSource>();

  std::vector<bool> whole(lines.size(), false);
  std::vector<std::string> problems;
  for (double t = 0; t < 40.0 && cut->game_object().active_self(); t += 1.0 / 60) {
    engine.step(1.0 / 60);
    const std::string shown = text.text();
    if (shown.empty() || !panel->active_in_hierarchy()) continue;
    std::size_t line = lines.size();
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].starts_with(shown)) line = k;
    if (line == lines.size()) {
      problems.push_back("at " + std::to_string(t) + " s the panel shows \"" + shown +
                         "\", part of no line");
      continue;
    }
    if (shown == lines[line]) whole[line] = true;
    if (shown != lines[line] && !(voice.is_playing() && voice.clip() == voices[line]))
      problems.push_back("at " + std::to_string(t) + " s line " + std::to_string(line) +
                         " types without its voice");
  }
  for (std::size_t k = 0; k < lines.size(); ++k)
    EXPECT_TRUE(whole[k]) << "line " << k << " is never shown whole: \"" << lines[k] << "\"";
  EXPECT_TRUE(problems.empty()) << problems.size() << " frames wrong, the first "
                                << (problems.empty() ? "" : problems.front());
}
