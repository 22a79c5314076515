#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "NeedsDevice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/minimap/Minimap.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/RunState.h"
#include "game/scenes/GameScenes.h"
#include "game/sim/GameRuntime.h"
#include "game/view/GameView.h"

namespace {

constexpr int kW = 960, kH = 540;

// The real game in a hidden window under the virtual display, driven through its controls and
// photographed at the moments a player sees first. Each picture is checked for what can be
// checked without a reference image, and written to SKIPWAGON_SCREENSHOT_DIR (default: the
// test's working directory) for people to look at.
struct GameScreenshotsTest : ::testing::Test {
  std::unique_ptr<engine::DesktopWindow> window;
  std::unique_ptr<game::GameRuntime> game;
  std::unique_ptr<engine::GlRenderer> renderer;  // goes before the game whose meshes it holds
  std::unique_ptr<game::GameView> view;
  engine::LogCapture log;

  void SetUp() override {
    SW_NEEDS_DEVICE(std::getenv("DISPLAY"), "no display");
    engine::DesktopWindow::Options o;
    o.width = kW;
    o.height = kH;
    o.visible = false;
    o.vsync = false;
    window = engine::DesktopWindow::open(o);
    SW_NEEDS_DEVICE(window, "no GLES 3 context");
    renderer = std::make_unique<engine::GlRenderer>();
    view = std::make_unique<game::GameView>(*renderer);
    game::GameRuntime::Desc desc;
    desc.renderer = view.get();
    desc.screen = {kW, kH};
    game = std::make_unique<game::GameRuntime>(std::move(desc));
  }
  engine::Engine& e() { return game->engine(); }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) e().step(1.0 / 60);
  }
  bool tap(const std::string& name) {
    for (auto* b : e().find_objects_of_type<engine::Button>())
      if (b->game_object().name() == name && b->accepts_input()) return b->click();
    return false;
  }
  engine::Screenshot shoot(const std::string& name) {
    game->draw(kW, kH);
    auto shot = engine::Screenshot::capture(kW, kH);
    const char* dir = std::getenv("SKIPWAGON_SCREENSHOT_DIR");
    shot.write_png((dir ? std::string(dir) + "/" : std::string()) + name + ".png");
    window->swap_buffers();
    return shot;
  }
  // The screen rectangle of a widget, in pixels.
  engine::Rect rect(const std::string& name) {
    engine::GameObject* o = e().find(name);
    if (!o) return {};
    const auto* canvas = o->get_component_in_parent<engine::Canvas>();
    return canvas->canvas_to_screen(engine::RectTransform::rect_of(*o));
  }
};

struct Px {
  int r, g, b;
};
Px at(const engine::Screenshot& s, int x, int y) {
  const auto* p = &s.rgba[static_cast<std::size_t>((y * s.width + x) * 4)];
  return {p[0], p[1], p[2]};
}
// How many distinct coarse colours a region holds: a blank or flat picture has one or two.
int colours(const engine::Screenshot& s, engine::Rect r) {
  std::set<int> seen;
  for (int y = std::max(0, int(r.y)); y < std::min(s.height, int(r.y + r.h)); y += 3)
    for (int x = std::max(0, int(r.x)); x < std::min(s.width, int(r.x + r.w)); x += 3) {
      const Px p = at(s, x, y);
      seen.insert((p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32));
    }
  return static_cast<int>(seen.size());
}
// The share of the pixels inside `r` that `pred` accepts.
template <class Pred>
double share(const engine::Screenshot& s, engine::Rect r, Pred pred) {
  int n = 0, yes = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(s.height, int(r.y + r.h)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(s.width, int(r.x + r.w)); ++x, ++n)
      if (pred(at(s, x, y))) ++yes;
  return n ? static_cast<double>(yes) / n : 0.0;
}
// Pixels close to white inside `r`: the letters of white text.
int whiteish(const engine::Screenshot& s, engine::Rect r) {
  int n = 0;
  for (int y = int(r.y); y < int(r.y + r.h); ++y)
    for (int x = int(r.x); x < int(r.x + r.w); ++x) {
      const Px p = at(s, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
    }
  return n;
}

TEST_F(GameScreenshotsTest, FromTheConsentQuestionToAFinishedAndAFailedMission) {
  const engine::Rect full{0, 0, kW, kH};
  e().load_scene(0);
  run(1);
  auto consent = shoot("consent");
  EXPECT_GT(whiteish(consent, rect("Question")), 200)
      << "the question's letters are inside its box";

  ASSERT_TRUE(tap("Yes"));
  run(6.5);
  auto menu = shoot("main-menu");
  EXPECT_GE(colours(menu, full), 6);
  EXPECT_GT(whiteish(menu, rect("Play")), 100);
  ASSERT_TRUE(tap("Exit"));
  run(1);
  auto leaving = shoot("exit-panel");
  EXPECT_GT(whiteish(leaving, rect("ExitQuestion")), 100);
  ASSERT_TRUE(tap("ExitBack"));
  run(0.5);
  // The house "video" for coins, watched to its end and closed.
  ASSERT_TRUE(tap("GetCashBtn"));
  run(2);
  auto video = shoot("rewarded-video");
  EXPECT_GT(whiteish(video, rect("Title")), 100);
  run(4);
  ASSERT_TRUE(tap("CloseButton"));
  run(4);  // the count-up ends on the new balance
  EXPECT_EQ(e().find("MenuCoins")->get_component<engine::Text>()->text(), "500");

  ASSERT_TRUE(tap("Play"));
  run(1);
  for (int truck = 0; truck < 3; ++truck) {
    auto garage = shoot("garage-truck" + std::to_string(truck + 1));
    EXPECT_GE(colours(garage, {kW * 0.3f, kH * 0.25f, kW * 0.4f, kH * 0.5f}), 6)
        << "a truck on show";
    if (truck == 1) {
      // 500 coins do not buy a 3000-coin truck: the garage says so and keeps the coins.
      ASSERT_TRUE(tap("BuyBtn1"));
      run(3);
      auto refused = shoot("garage-not-enough-coins");
      EXPECT_GT(whiteish(refused, rect("PopupText")), 100);
      ASSERT_TRUE(tap("PopupDisable"));
      run(0.5);
    }
    tap("TuggleRight");
    run(0.5);
  }
  // Back to the first truck, the one that is owned and can be selected.
  for (int i = 0; i < 3 && !e().find("SelectBtn"); ++i) {
    tap("TuggleLeft");
    run(0.5);
  }
  ASSERT_TRUE(tap("SelectBtn"));
  run(0.5);
  shoot("mission-selection");
  ASSERT_TRUE(tap("LevelsSelect"));
  run(4.1);
  auto loading = shoot("loading-screen");
  EXPECT_GT(whiteish(loading, rect("LoadingTitle")), 100);
  EXPECT_GT(
      share(loading, rect("LoadingBar"), [](Px p) { return p.r > 200 && p.g > 150 && p.b < 100; }),
      0.05)
      << "the bar shows the load's progress";
  run(1.9);
  ASSERT_EQ(e().active_scene()->name(), "GamePlay");
  run(6);
  shoot("cutscene");
  tap("SkipCutscene");
  run(3.5);  // the screen has faded in and the first words are typed
  auto briefing = shoot("briefing");
  EXPECT_GT(whiteish(briefing, rect("ObjectiveText")), 100) << "the briefing is being typed";
  ASSERT_TRUE(tap("GotIt"));
  run(6);
  ASSERT_TRUE(tap("GotIt"));
  run(1);

  // Drive along the first stretch of road.
  auto* truck = e().find("Truck0")->get_component<engine::TruckController>();
  engine::DriverInput go;
  go.throttle = 0.7f;
  truck->set_input_override(go);
  run(4);
  auto driving = shoot("driving");
  EXPECT_GE(colours(driving, full), 10);
  EXPECT_GE(colours(driving, rect("MinimapFrame")), 3) << "the minimap shows the town";
  EXPECT_GT(whiteish(driving, rect("Timer")), 30) << "the countdown is on screen";
  // The gauges show their values: health is full, fuel has barely dropped.
  EXPECT_GT(
      share(driving, rect("HealthBar"), [](Px p) { return p.g > p.r + 60 && p.g > p.b + 40; }),
      0.9);
  const engine::Rect fuel = rect("FuelBar");
  EXPECT_GT(share(driving, fuel, [](Px p) { return p.r > 200 && p.g > 150 && p.b < 100; }), 0.9);
  truck->set_input_override(std::nullopt);

  const auto content = game::GameContent::load(game::GameContent::default_dir());
  const auto& stops = content.missions()[0].stops;
  truck->game_object().transform().set_position(stops[0].spot.on_road + engine::Vec3(0, 0.8f, 0));
  run(4);
  shoot("loading-scene");
  EXPECT_FALSE(e().active_scene()->find("MinimapFrame")->active_in_hierarchy())
      << "the loading scene hides the minimap with its frame";
  run(6);
  tap("ObjectiveOk");
  truck->game_object().transform().set_position(stops[1].spot.on_road + engine::Vec3(0, 0.8f, 0));
  run(10);
  auto rate = shoot("rate-prompt");
  EXPECT_GT(whiteish(rate, rect("RateQuestion")), 100);
  tap("Later");
  for (auto* b : e().find_objects_of_type<engine::Button>())
    if (b->game_object().name() == "Later") b->click();
  run(1);
  auto complete = shoot("mission-complete");
  EXPECT_GT(whiteish(complete, rect("TotalTime")), 50);

  // Play on (the completion moved on to mission 2, which has one briefing page) and run the
  // tank dry: the failure panel.
  ASSERT_TRUE(tap("CompleteRestart"));
  run(3);
  ASSERT_TRUE(tap("GotIt"));
  run(1);
  EXPECT_FALSE(e().find("BriefingPanel"));
  truck = e().find("Truck0")->get_component<engine::TruckController>();
  truck->set_fuel(0);
  run(2);
  auto failed = shoot("mission-failed");
  EXPECT_TRUE(e().find("LevelFailedPanel"));
  EXPECT_GT(whiteish(failed, rect("FailedTime")), 50);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("issing"), std::string::npos) << line;
}

}  // namespace

// What a browser asks of the renderer when it takes the page's WebGL context away and gives a
// new one: every GL object let go, then all made again from what the renderer keeps. Mid-mission
// (the town and its shadows, the minimap, the HUD's texts and sprites) the frame after is the
// frame before, byte for byte; in between, frames draw nothing and a quality change waits.
TEST_F(GameScreenshotsTest, EveryGlObjectReleasedAndRestoredGivesTheSameFrame) {
  // Mission 1, whichever an earlier test of this process left selected; its cutscene skipped
  // and its briefing's two pages closed, as the journey above does.
  game::runstate::LevelSelection::levelNum = 0;
  e().load_scene(game::kGamePlayScene);
  for (int frame = 0; frame < 60 * 10 && !tap("SkipCutscene"); ++frame) run(1.0 / 60);
  run(3.5);
  ASSERT_TRUE(tap("GotIt"));
  run(6);
  ASSERT_TRUE(tap("GotIt"));
  run(1);
  auto* truck = e().find("Truck0")->get_component<engine::TruckController>();
  engine::DriverInput go;
  go.throttle = 0.7f;
  truck->set_input_override(go);
  run(3);
  auto capture = [&] {
    game->draw(kW, kH);
    return engine::Screenshot::capture(kW, kH);
  };
  // Two frames, so what the first one draws afresh (the shadow map, the minimap's layer) is
  // settled as it is on every later frame.
  capture();
  const engine::Screenshot before = capture();
  ASSERT_GE(colours(before, rect("MinimapFrame")), 3) << "the minimap shows the town";
  ASSERT_GT(whiteish(before, rect("Timer")), 30) << "the countdown is on screen";

  renderer->release_gpu();
  // Nothing is left behind: an object kept would be dead in a browser's new context.
  std::vector<std::string> kept;
  for (GLuint id = 1; id < 4096; ++id) {
    if (glIsBuffer(id)) kept.push_back("buffer " + std::to_string(id));
    if (glIsTexture(id)) kept.push_back("texture " + std::to_string(id));
    if (glIsVertexArray(id)) kept.push_back("vertex array " + std::to_string(id));
    if (glIsProgram(id)) kept.push_back("program " + std::to_string(id));
    if (glIsFramebuffer(id)) kept.push_back("framebuffer " + std::to_string(id));
    if (glIsRenderbuffer(id)) kept.push_back("renderbuffer " + std::to_string(id));
  }
  EXPECT_TRUE(kept.empty()) << "kept after release_gpu(): " << ::testing::PrintToString(kept);
  const engine::RenderQuality quality = renderer->quality();
  engine::RenderQuality smaller = quality;
  smaller.shadow_map_size = quality.shadow_map_size / 2;
  renderer->set_quality(smaller);
  renderer->set_quality(quality);
  game->draw(kW, kH);
  EXPECT_EQ(renderer->draw_calls(), 0) << "a released renderer drew";
  renderer->restore_gpu();

  const engine::Screenshot after = capture();
  ASSERT_EQ(after.rgba.size(), before.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.rgba.size(); i += 4)
    if (!std::equal(&before.rgba[i], &before.rgba[i] + 4, &after.rgba[i])) ++differing;
  EXPECT_EQ(differing, 0u) << "pixels that differ after the restore";
  if (differing) {
    after.write_png("restored-frame.png");
    before.write_png("frame-before-release.png");
  }
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("GlShader"), std::string::npos) << line;
}
