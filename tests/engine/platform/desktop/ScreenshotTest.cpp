/*
 * Checks screenshots in two ways: a hand-built image goes to a PNG in the temp directory and back,
 * and a hidden window is cleared in two colours and captured. The capture test reads the current
 * OpenGL ES framebuffer, so it needs an open window and skips where there is no display or
 * context.
 */
#include <gtest/gtest.h>

#include "NeedsDevice.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/Screenshot.h"

namespace engine {
namespace {

std::filesystem::path temp_png(const char* name) {
  return std::filesystem::temp_directory_path() / name;
}

TEST(Screenshot, PngRoundTripKeepsEveryPixel) {
  Screenshot s;
  s.width = 7;  // odd width: rows are not a multiple of four bytes
  s.height = 3;
  // With 21 pixels, i * 11 peaks at 220 and still fits a byte, so no two pixels are equal and a
  // swapped row or column would show.
  for (int i = 0; i < s.width * s.height; ++i)
    s.rgba.insert(s.rgba.end(), {static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(i),
                                 static_cast<std::uint8_t>(255 - i), 255});
  const auto path = temp_png("skipwagon_roundtrip.png");
  ASSERT_TRUE(s.write_png(path.string()));
  const Screenshot back = Screenshot::read_png(path.string());
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgba, s.rgba);
  std::filesystem::remove(path);
  EXPECT_FALSE(Screenshot{}.write_png(path.string()));  // nothing to write
}

TEST(DesktopWindow, CapturesWhatWasClearedTopRowFirst) {
  SW_NEEDS_DEVICE(std::getenv("DISPLAY"), "no display");
  DesktopWindow::Options o;
  o.width = 64;
  o.height = 48;
  o.visible = false;
  auto w = DesktopWindow::open(o);
  SW_NEEDS_DEVICE(w, "no OpenGL ES context");
  // The framebuffer can differ from the 64 x 48 asked for, so all later sizes come from it.
  const Vec2 fb = w->framebuffer_size();
  ASSERT_GT(fb.x, 0);
  const int h = static_cast<int>(fb.y), width = static_cast<int>(fb.x);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, h - 8, width, 8);  // the top eight rows, in GL's bottom-up coordinates
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const Screenshot s = Screenshot::capture(width, h);
  ASSERT_EQ(s.rgba.size(), static_cast<std::size_t>(width * h * 4));
  EXPECT_EQ(s.rgba[0], 255);                                                  // top-left is red
  // The blue byte of the last row's first pixel: at 64 x 48, 47 * 64 * 4 + 2 = 12034.
  EXPECT_EQ(s.rgba[(static_cast<std::size_t>(h - 1) * width) * 4 + 2], 255);  // bottom is blue
}

}  // namespace
}  // namespace engine
