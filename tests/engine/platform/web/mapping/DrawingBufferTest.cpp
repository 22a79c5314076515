/*
 * Checks how a canvas size in CSS pixels and a device pixel ratio become a drawing buffer size,
 * first under the default caps and then under caps set by the page.
 */
#include "engine/platform/web/mapping/DrawingBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(DrawingBufferTest, CssSizeTimesPixelRatioUnderBothCaps) {
  struct Case {
    const char* what;
    Vec2 css;
    double ratio;
    int w, h;
  };
  const DrawingBuffer caps;  // at most 2 pixels per CSS pixel, 1920 x 1080 pixels in all
  const Case cases[] = {
      {"a laptop at ratio 1", {1280, 720}, 1.0, 1280, 720},
      {"a phone at ratio 3 is held to 2", {844, 390}, 3.0, 1688, 780},
      {"a retina laptop over the pixel budget", {1440, 900}, 2.0, 1821, 1138},
      {"a zoomed-out page stays at half", {800, 600}, 0.25, 400, 300},
      {"no ratio reported counts as 1", {640, 360}, std::nan(""), 640, 360},
      {"a collapsed canvas still draws", {0, 0}, 2.0, 2, 2},
  };
  // For the retina case, 2880 x 1800 is 2.5 times the budget, so each side shrinks by sqrt(0.4),
  // about 0.632, giving 1821 x 1138.
  for (const Case& c : cases) {
    const auto size = caps.size_for(c.css, c.ratio);
    EXPECT_EQ(size[0], c.w) << c.what;
    EXPECT_EQ(size[1], c.h) << c.what;
    // The slack allows for rounding: one extra pixel on each side adds about 1920 + 1080 = 3000.
    EXPECT_LE(size[0] * size[1], 1920 * 1080 + 4000) << c.what;
  }
}

TEST(DrawingBufferTest, APageAskingForALowerRatioGetsIt) {
  const DrawingBuffer one{.max_pixel_ratio = 1.0};
  EXPECT_EQ(one.size_for({844, 390}, 3.0), (std::array<int, 2>{844, 390}));
  // The pixel budget keeps the aspect ratio of the canvas.
  const DrawingBuffer small{.max_pixel_ratio = 2.0, .max_pixels = 100.0 * 50.0};
  // 80000 pixels against a budget of 5000 is 16 times too many, so each side is divided by 4.
  EXPECT_EQ(small.size_for({400, 200}, 1.0), (std::array<int, 2>{100, 50}));
}

}  // namespace
}  // namespace engine
