/*
 * Packs rectangles by keeping, for each page, a skyline of segments that tell how far down each
 * stretch of its width is taken. place() tries every segment's left end on every page and picks
 * the spot that ends highest up the page, and take() then raises the skyline there.
 */
#include "engine/gl/TexturePacker.h"

#include <algorithm>
#include <climits>

namespace engine {

TexturePacker::TexturePacker(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

TexturePacker::Spot TexturePacker::place(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w > width_ || h > height_) {
    // Its skyline starts at the full height, so nothing else lands on this page.
    pages_.push_back({w, h, {{0, h, w}}});
    return {pages() - 1, 0, 0};
  }
  int best_page = -1, best_bottom = INT_MAX, best_x = 0;
  std::size_t best_at = 0;
  int best_y = 0;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    const Page& page = pages_[p];
    const auto& sky = page.skyline;
    for (std::size_t i = 0; i < sky.size(); ++i) {
      const int x = sky[i].x;
      if (x + w > page.width) break;
      // The rectangle rests on the highest segment under its width.
      int y = 0;
      for (std::size_t j = i; j < sky.size() && sky[j].x < x + w; ++j) y = std::max(y, sky[j].y);
      // On a tie the earlier page and the leftmost spot stay.
      if (y + h > page.height || y + h >= best_bottom) continue;
      best_page = static_cast<int>(p);
      best_bottom = y + h;
      best_at = i;
      best_x = x;
      best_y = y;
    }
  }
  if (best_page < 0) {
    pages_.push_back({width_, height_, {{0, 0, width_}}});
    best_page = pages() - 1;
    best_at = 0;
    best_x = best_y = 0;
  }
  // On an empty 512-wide page a 100 x 40 rectangle leaves segments (0, 40, 100) and (100, 0, 412);
  // a second one goes to x = 100, and the two merge into (0, 40, 200).
  take(pages_[static_cast<std::size_t>(best_page)], best_at, w, h, best_y);
  return {best_page, best_x, best_y};
}

void TexturePacker::take(Page& page, std::size_t at, int w, int h, int y) {
  auto& sky = page.skyline;
  const int x0 = sky[at].x, x1 = x0 + w;
  // Segments wholly under the rectangle go; one that reaches past its right edge is cut there.
  std::size_t end = at;
  while (end < sky.size() && sky[end].x + sky[end].width <= x1) ++end;
  if (end < sky.size() && sky[end].x < x1) {
    sky[end].width -= x1 - sky[end].x;
    sky[end].x = x1;
  }
  sky.erase(sky.begin() + static_cast<std::ptrdiff_t>(at),
            sky.begin() + static_cast<std::ptrdiff_t>(end));
  sky.insert(sky.begin() + static_cast<std::ptrdiff_t>(at), {x0, y + h, w});
  // Neighbours at the same height are one segment.
  for (std::size_t i = 0; i + 1 < sky.size();) {
    if (sky[i].y == sky[i + 1].y) {
      sky[i].width += sky[i + 1].width;
      sky.erase(sky.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
}

}  // namespace engine
