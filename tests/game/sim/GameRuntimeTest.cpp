#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "game/sim/GameRuntime.h"

namespace {

// Players' progress is found by these names: a renamed folder, key or page object starts every
// player over.
TEST(GameRuntimeTest, StoredProgressKeepsItsNames) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> before =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(game::AppNames::save_folder(), "/data/skipwagon");
  if (before)
    ::setenv("XDG_DATA_HOME", before->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(game::AppNames::storage_key(), "skipwagon.prefs");
  EXPECT_EQ(game::AppNames::page_object(), "skipwagonPage");
}

// A renderer that records what the runtime hands it.
struct Recorder : game::GameRuntime::Renderer {
  int installs = 0;
  std::vector<int> shadow_maps;  // texels, of each quality applied
  std::vector<std::pair<int, int>> frames;
  void install() override { ++installs; }
  void set_quality(const engine::RenderQuality& q) override {
    shadow_maps.push_back(q.shadow_map_size);
  }
  void draw(int width, int height, engine::UiSystem&,
            const std::vector<engine::MinimapView>&) override {
    frames.emplace_back(width, height);
  }
};

// The set-up a window gives: the renderer prepared once before any scene, the level chosen for
// the run applied and kept in the store, and each frame stepped and drawn at the window's size.
TEST(GameRuntimeTest, PreparesTheRendererAndDrawsEachFrame) {
  Recorder recorder;
  game::GameRuntime::Desc desc;
  desc.renderer = &recorder;
  desc.quality = engine::QualityLevel::Low;
  desc.scenes = simtest::menu_scenes;
  game::GameRuntime game(std::move(desc));
  EXPECT_EQ(recorder.installs, 1);
  EXPECT_EQ(recorder.shadow_maps,
            std::vector{engine::RenderQuality::of(engine::QualityLevel::Low).shadow_map_size});
  EXPECT_EQ(game.runtime().prefs().get_string("RenderQuality"), "low");
  // The fixture's lookups were completed: the defaults fill what it left empty.
  EXPECT_TRUE(game.lookups().truck);
  game.start();
  game.frame(1.0 / 60, 640, 360);
  game.frame(1.0 / 60, 800, 450);
  EXPECT_EQ(game.engine().frame_count(), 2u);
  EXPECT_EQ(recorder.frames, (std::vector<std::pair<int, int>>{{640, 360}, {800, 450}}));
  EXPECT_NE(game.engine().find("MenuHolder"), nullptr);
}

}  // namespace
