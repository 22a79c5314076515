/*
 * Drives a full-screen style overlay through fades in and out and checks its alpha and enabled
 * flag at exact frames. Each test starts a fade on the fixture's fader and advances with step_to,
 * which also verifies the colour after every step. The first frame shows the starting alpha and
 * progress accumulates from there, so expected values lag the frame number by one step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/GameController.h"
#include "game/presentation/UIFader.h"

using engine::Color;
using engine::Engine;
using game::GameController;
using game::UIFader;
using FADE = UIFader::FADE;

namespace {

constexpr double kDt = 0.01;

struct UIFaderTest : ::testing::Test {
  Engine engine;
  engine::Image* overlay = nullptr;
  UIFader* fader = nullptr;

  UIFaderTest() {
    engine.add_scene("GamePlay", [](engine::Scene& s) {
      auto& canvas = s.create("Canvas");
      canvas.add_component<engine::Canvas>();
      auto& img = s.create("fade", &canvas).add_component<engine::Image>();
      // Alpha 0.4 is neither end of a fade, so an overlay that was left alone can be told from one
      // that was faded.
      img.set_color({0.1f, 0.2f, 0.3f, 0.4f});
      img.set_enabled(false);
      s.create("fader").add_component<UIFader>().img = img;
    });
    engine.load_scene("GamePlay");
    overlay = engine.active_scene()->find("fade")->get_component<engine::Image>();
    fader = engine.active_scene()->find("fader")->get_component<UIFader>();
  }
  void step_to(std::uint64_t frame) {
    while (engine.frame_count() < frame) {
      engine.step(kDt);
      const Color c = overlay->color();
      // A failed ASSERT returns from step_to, not from the test that called it.
      ASSERT_EQ((Color{c.r, c.g, c.b, 0}), (Color{0.1f, 0.2f, 0.3f, 0})) << "only alpha changes";
    }
  }
};

TEST_F(UIFaderTest, FadeInStartsOpaqueAndEndsClearAndDisabled) {
  EXPECT_EQ(GameController::Instance()->ref_UIFader.get_if(), fader);
  fader->Fade(FADE::FadeIn, 2, 0);
  step_to(1);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 1.0f) << "opaque on the first frame";
  // Frame 101 has 100 steps behind it, each 0.01 / 2 = 0.005, which makes half the fade.
  step_to(101);
  EXPECT_NEAR(overlay->alpha(), 0.5f, 1e-4f);
  // The progress grows by 0.005 a frame in float; 201 steps take it past 1.
  step_to(201);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_LT(overlay->alpha(), 1e-4f);
  step_to(202);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 0.0f);
}

TEST_F(UIFaderTest, FadeOutEndsOpaqueAndEnabled) {
  fader->Fade(FADE::FadeOut, 1, 0);
  step_to(1);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 0.0f);
  step_to(51);
  EXPECT_NEAR(overlay->alpha(), 0.5f, 1e-4f);
  // The sum nominally reaches 1 at frame 101; one more frame leaves room for float rounding.
  step_to(102);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 1.0f);
  step_to(300);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 1.0f);
}

TEST_F(UIFaderTest, AFadeStartedAtTimeScaleZeroWaitsForTheTimeScale) {
  engine::Time::set_scale(0);
  fader->Fade(FADE::FadeIn, 2, 0);
  step_to(100);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 1.0f) << "shown opaque, and held there";
  engine::Time::set_scale(1);
  // 50 steps count by now: 1 - 50 * 0.005 = 0.75. The 100 halted frames shift the whole fade, so
  // it ends at frame 302 instead of 202.
  step_to(151);
  EXPECT_NEAR(overlay->alpha(), 0.75f, 1e-4f) << "counts from the restore at frame 100";
  step_to(301);
  EXPECT_TRUE(overlay->enabled());
  step_to(302);
  EXPECT_FALSE(overlay->enabled());
}

TEST_F(UIFaderTest, NoOverlayOrAnUnknownDirectionDoesNothing) {
  fader->Fade(static_cast<FADE>(2), 1, 0);
  step_to(200);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_EQ(overlay->alpha(), 0.4f);

  engine.destroy(overlay->game_object());
  fader->Fade(FADE::FadeOut, 1, 0);  // must not touch the destroyed overlay
  // Steps the engine directly because step_to would read the destroyed overlay.
  for (int k = 0; k < 10; ++k) engine.step(kDt);
}

}  // namespace
