#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/gl/TexturePacker.h"

namespace engine {
namespace {

struct Placed {
  TexturePacker::Spot spot;
  int w, h;
};

// Every rectangle lies inside its page and on no other: a packer that lets two overlap draws
// one glyph atlas or sprite over another.
void expect_apart(const TexturePacker& packer, const std::vector<Placed>& placed) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    ASSERT_LT(a.spot.page, packer.pages());
    EXPECT_GE(a.spot.x, 0);
    EXPECT_GE(a.spot.y, 0);
    EXPECT_LE(a.spot.x + a.w, packer.page_width(a.spot.page)) << i;
    EXPECT_LE(a.spot.y + a.h, packer.page_height(a.spot.page)) << i;
    for (std::size_t j = 0; j < i; ++j) {
      const Placed& b = placed[j];
      const bool overlap = a.spot.page == b.spot.page && a.spot.x < b.spot.x + b.w &&
                           b.spot.x < a.spot.x + a.w && a.spot.y < b.spot.y + b.h &&
                           b.spot.y < a.spot.y + a.h;
      EXPECT_FALSE(overlap) << i << " over " << j;
    }
  }
}

// Atlases of the glyph pages' usual shapes (half or all of the page's width, a few hundred rows)
// and random mixes of sprites and slivers, each filling several pages: all apart, and packed
// tightly enough that every page but the last holds at least half its area in rectangles.
TEST(TexturePackerTest, PlacesRectanglesApartAndFillsPagesBeforeOpeningMore) {
  struct Case {
    const char* name;
    int page_w, page_h;
    unsigned seed;
    int count, min_w, max_w, min_h, max_h;
  };
  for (const Case& c : {Case{"atlases", 2048, 1024, 1, 24, 1024, 1024, 90, 300},
                        Case{"sprites", 512, 256, 2, 60, 3, 130, 3, 130},
                        Case{"slivers", 256, 256, 3, 2000, 1, 40, 1, 8}}) {
    SCOPED_TRACE(c.name);
    TexturePacker packer(c.page_w, c.page_h);
    std::mt19937 rng(c.seed);
    std::uniform_int_distribution<int> w(c.min_w, c.max_w), h(c.min_h, c.max_h);
    std::vector<Placed> placed;
    long long area = 0;
    for (int i = 0; i < c.count; ++i) {
      Placed p{{}, w(rng), h(rng)};
      if (i % 5 == 4 && c.max_w == c.min_w) p.w = c.page_w;  // now and then a full-width one
      p.spot = packer.place(p.w, p.h);
      placed.push_back(p);
      area += static_cast<long long>(p.w) * p.h;
    }
    expect_apart(packer, placed);
    const long long page_area = static_cast<long long>(c.page_w) * c.page_h;
    EXPECT_GT(packer.pages(), 1);
    EXPECT_GE(area * 2, page_area * (packer.pages() - 1)) << packer.pages() << " pages";
  }
}

// A rectangle too large for a page gets a page of its own size; the pages already open keep
// taking the ones that fit.
TEST(TexturePackerTest, ARectangleLargerThanAPageGetsAPageOfItsOwn) {
  TexturePacker packer(512, 256);
  const auto first = packer.place(100, 100);
  const auto big = packer.place(600, 40);
  EXPECT_EQ(big.page, 1);
  EXPECT_EQ(packer.page_width(1), 600);
  EXPECT_EQ(packer.page_height(1), 40);
  const auto next = packer.place(100, 100);
  EXPECT_EQ(next.page, first.page);
  expect_apart(packer, {{first, 100, 100}, {big, 600, 40}, {next, 100, 100}});
}

}  // namespace
}  // namespace engine
