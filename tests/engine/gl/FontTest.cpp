#include <gtest/gtest.h>

#include "NeedsDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "GlTestContext.h"
#include "engine/gl/Font.h"
#include "engine/gl/GlTextures.h"
#include "engine/platform/DataRoot.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = std::make_unique<test::GlTestContext>(64, 64);
    SW_NEEDS_DEVICE(context_->ok(), context_->why());
    textures_ = std::make_unique<GlTextures>();
    ASSERT_TRUE(font_.load((DataRoot::get() / "fonts" / "DejaVuSans.ttf").string(), "regular"));
  }
  void TearDown() override {
    textures_.reset();
    context_.reset();
  }
  // A glyph's texels, read back from its uv rectangle and its page's size, match its quad at
  // the atlas's oversampling (2 at small sizes, 1 above 36 px), and lie inside the atlas's own
  // rectangle on the page: a wrong page size would stretch every glyph, a wrong offset show
  // another atlas's glyphs.
  void expect_glyph_fits(const Font::Atlas& a, char32_t c, int oversample) {
    const auto it = a.glyphs.find(c);
    ASSERT_NE(it, a.glyphs.end()) << static_cast<int>(c);
    const Font::Glyph& g = it->second;
    const GlTextures::Info& tex = textures_->get(a.texture);
    EXPECT_GE(g.uv_min.x, 0.0f);
    EXPECT_GE(g.uv_min.y, 0.0f);
    EXPECT_LE(g.uv_max.x, 1.0f);
    EXPECT_LE(g.uv_max.y, 1.0f);
    EXPECT_NEAR((g.uv_max.x - g.uv_min.x) * tex.width, (g.max.x - g.min.x) * oversample, 1.0f);
    EXPECT_NEAR((g.uv_max.y - g.uv_min.y) * tex.height, (g.max.y - g.min.y) * oversample, 1.0f);
    const Vec2 page{static_cast<float>(tex.width), static_cast<float>(tex.height)};
    const Vec2 lo = g.uv_min * page, hi = g.uv_max * page;
    EXPECT_GE(lo.x, a.x - 0.01f);
    EXPECT_GE(lo.y, a.y - 0.01f);
    EXPECT_LE(hi.x, a.x + a.width + 0.01f);
    EXPECT_LE(hi.y, a.y + a.height + 0.01f);
  }

  std::unique_ptr<test::GlTestContext> context_;
  std::unique_ptr<GlTextures> textures_;
  Font font_;
};

// An atlas holds ASCII in a rectangle no taller than its glyphs need, and gains the accented
// letters and signs the first time a text at its size uses one; texts in ASCII never re-bake.
TEST_F(FontTest, AtlasGrowsPastAsciiOnlyWhenATextNeedsIt) {
  for (const int px : {20, 48, 100}) {
    SCOPED_TRACE(px);
    const int oversample = px <= 36 ? 2 : 1;
    const Font::Atlas& ascii = font_.atlas(px, *textures_, "Mission 1");
    EXPECT_FALSE(ascii.all_ranges);
    EXPECT_EQ(ascii.glyphs.count(U'é'), 0u);
    const int small_height = ascii.height;
    EXPECT_LT(ascii.height, ascii.width / 2);
    expect_glyph_fits(ascii, U'W', oversample);
    expect_glyph_fits(ascii, U'g', oversample);

    EXPECT_FALSE(font_.atlas(px, *textures_, "plain text").all_ranges);
    const Font::Atlas& full = font_.atlas(px, *textures_, "Café 5 €");
    EXPECT_TRUE(full.all_ranges);
    expect_glyph_fits(full, U'é', oversample);
    expect_glyph_fits(full, U'€', oversample);
    expect_glyph_fits(full, U'W', oversample);
    EXPECT_GT(full.height, small_height);
    EXPECT_LE(full.height, full.width);
  }
}

// An image packed on a shared page sits inside a one-texel border that repeats its nearest
// edge texel, so filtering at its edges reads what it read from a texture of its own: read
// back from the page, for an RGBA image and a coverage one.
TEST_F(FontTest, APackedImageSitsInABorderRepeatingItsEdgeTexels) {
  constexpr int kW = 3, kH = 2;
  for (const bool coverage : {false, true}) {
    SCOPED_TRACE(coverage ? "coverage" : "rgba");
    const int n = coverage ? 1 : 4;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW * kH * n));
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(10 + 20 * i);
    // Something on the page first, so the image is not at its corner.
    const std::vector<std::uint8_t> other(static_cast<std::size_t>(5 * 5 * n), 1);
    coverage ? textures_->pack_coverage(5, 5, other.data())
             : textures_->pack_rgba(5, 5, other.data());
    const GlTextures::Packed p = coverage ? textures_->pack_coverage(kW, kH, px.data())
                                          : textures_->pack_rgba(kW, kH, px.data());
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           textures_->get(p.page).id, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    std::vector<std::uint8_t> back(static_cast<std::size_t>((kW + 2) * (kH + 2) * 4));
    glReadPixels(p.x - 1, p.y - 1, kW + 2, kH + 2, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    for (int y = 0; y < kH + 2; ++y)
      for (int x = 0; x < kW + 2; ++x) {
        const int sx = std::clamp(x - 1, 0, kW - 1), sy = std::clamp(y - 1, 0, kH - 1);
        for (int c = 0; c < n; ++c)
          EXPECT_EQ(back[static_cast<std::size_t>((y * (kW + 2) + x) * 4 + c)],
                    px[static_cast<std::size_t>((sy * kW + sx) * n + c)])
              << "texel " << x << "," << y << " channel " << c;
      }
  }
}

// A file that is missing or empty leaves the font unloaded (texts are then not drawn), and a
// good file loads again afterwards.
TEST_F(FontTest, AMissingOrEmptyFileLeavesItUnloaded) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto empty = dir / ("sw-font-empty-" + std::to_string(getpid()) + ".ttf");
  std::ofstream(empty).close();
  for (const auto& path : {dir / "sw-no-such-font.ttf", empty}) {
    SCOPED_TRACE(path.string());
    EXPECT_FALSE(font_.load(path.string(), "regular"));
    EXPECT_FALSE(font_.loaded());
  }
  std::filesystem::remove(empty);
  ASSERT_TRUE(font_.load((DataRoot::get() / "fonts" / "DejaVuSans.ttf").string(), "regular"));
  EXPECT_GT(font_.atlas(24, *textures_, "Go").glyphs.count(U'G'), 0u);
}

}  // namespace
}  // namespace engine
