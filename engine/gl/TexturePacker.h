#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Places rectangles on fixed-size pages, each at the lowest spot left under a skyline (the
// height taken so far along the page's width; bottom-left first): the UI's sprites and glyph
// atlases share a few textures this way, so a HUD that mixes panels, icons and texts of several
// sizes binds a texture or two instead of one per kind. Pure bookkeeping: whoever owns the
// pages makes and fills the textures. Nothing is ever freed.
class TexturePacker {
 public:
  struct Spot {
    int page = 0;  // index of the page, in the order they were opened
    int x = 0, y = 0;
  };

  // Pages of `width` x `height` texels.
  TexturePacker(int width, int height);

  // Where a `w` x `h` rectangle goes: the spot whose bottom is lowest over every page, else a
  // new page. A rectangle larger than a page gets a page of its own, as large as it.
  Spot place(int w, int h);
  int pages() const { return static_cast<int>(pages_.size()); }
  // The size of page `i`: the packer's own unless a rectangle too large for it opened the page.
  int page_width(int i) const { return pages_[static_cast<std::size_t>(i)].width; }
  int page_height(int i) const { return pages_[static_cast<std::size_t>(i)].height; }

 private:
  struct Segment {
    int x = 0, y = 0, width = 0;  // texels: from x, `width` wide, taken down to row y
  };
  struct Page {
    int width = 0, height = 0;
    std::vector<Segment> skyline;  // left to right, covering the width
  };
  // Places on `page` at the segment `at` starts; the skyline rises to y + h over [x, x + w).
  static void take(Page& page, std::size_t at, int w, int h, int y);
  int width_, height_;
  std::vector<Page> pages_;
};

}  // namespace engine
