#include "engine/gl/GlTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Chevrons pointing along +v with a solid band at both u edges: the parking marker, meant to
// be scrolled along v so the chevrons travel into the bay.
std::vector<std::uint8_t> marker_stripes(int n) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const float chevron = std::fmod(v + std::abs(u - 0.5f) * 0.8f + 1.0f, 1.0f);
      const bool edge = u < 0.09f || u > 0.91f;
      const float a = edge ? 1.0f : (chevron < 0.42f ? 0.9f : 0.22f);
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f);
    }
  return px;
}

// The next mip level down: each texel the mean of the 2x2 block above it (an odd last row or
// column is reused at the edge), as a box-filtered glGenerateMipmap would make it.
std::vector<std::uint8_t> half_level(const std::vector<std::uint8_t>& px, int w, int h) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
  auto at = [&](int x, int y, int c) {
    return static_cast<int>(
        px[(static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * 4 + c]);
  };
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x)
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

}  // namespace

GlTextures::GlTextures() {
  const std::uint8_t one[4] = {255, 255, 255, 255};
  white_ = add_rgba("white", 1, 1, one, true, false);
  const auto stripes = marker_stripes(64);
  add_rgba("marker_stripes", 64, 64, stripes.data(), true, true);
}

GlTextures::~GlTextures() {
  for (auto& [name, info] : textures_) glDeleteTextures(1, &info.id);
}

const GlTextures::Info& GlTextures::add_rgba(const std::string& id, int w, int h,
                                             const std::uint8_t* rgba, bool repeat, bool mipmaps) {
  Rgba& image = rgba_[id];
  image = {w, h, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(w) * h * 4),
           repeat, mipmaps};
  Info& info = textures_[id];
  if (!released_) {
    upload(info, image);
    if (!keep_pixels_) std::vector<std::uint8_t>().swap(image.pixels);
  }
  return info;
}

void GlTextures::upload(Info& info, const Rgba& image) {
  const int w = image.width, h = image.height;
  // Pixels not kept (a context said never to be lost) leave the texture undefined, not unread.
  const std::uint8_t* rgba = image.pixels.empty() ? nullptr : image.pixels.data();
  if (!info.id) glGenTextures(1, &info.id);
  info.width = w;
  info.height = h;
  glBindTexture(GL_TEXTURE_2D, info.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (image.mipmaps && rgba) {
    // The levels are made here rather than by glGenerateMipmap: a software driver (llvmpipe)
    // first compiles a blit program for it, most of the renderer's set-up even for a 64-texel
    // texture (bench/results/).
    std::vector<std::uint8_t> level(image.pixels);
    for (int l = 1, lw = w, lh = h; lw > 1 || lh > 1; ++l) {
      level = half_level(level, lw, lh);
      lw = std::max(1, lw / 2);
      lh = std::max(1, lh / 2);
      glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
}

GlTextures::Packed GlTextures::pack_rgba(int w, int h, const std::uint8_t* rgba) {
  return pack(rgba_pages_, false, w, h, rgba);
}

GlTextures::Packed GlTextures::pack_coverage(int w, int h, const std::uint8_t* alpha) {
  return pack(coverage_pages_, true, w, h, alpha);
}

GlTextures::Packed GlTextures::pack(Pages& pages, bool coverage, int w, int h,
                                    const std::uint8_t* px) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const TexturePacker::Spot spot = pages.packer.place(w + 2, h + 2);
  const int page_w = pages.packer.page_width(spot.page);
  const int page_h = pages.packer.page_height(spot.page);
  const std::string id =
      std::string(coverage ? "page:coverage:" : "page:rgba:") + std::to_string(spot.page);
  if (spot.page >= pages.made) {
    Info& info = textures_[id];
    info.width = page_w;
    info.height = page_h;
    info.coverage = coverage;
    if (!released_) create_page(info);
    pages_.push_back(id);
    pages.made = spot.page + 1;
  }
  // The image inside its border, which repeats the nearest edge texel.
  const std::size_t n = coverage ? 1 : 4;
  const int bw = w + 2, bh = h + 2;
  Block& block = blocks_.emplace_back();
  block.page = id;
  block.x = spot.x;
  block.y = spot.y;
  block.width = bw;
  block.height = bh;
  std::vector<std::uint8_t>& bordered = block.pixels;
  bordered.resize(static_cast<std::size_t>(bw) * bh * n);
  // Row by row: a glyph atlas is half a million texels, and the first frame waits for it.
  const std::size_t row = static_cast<std::size_t>(w) * n,
                    bordered_row = static_cast<std::size_t>(bw) * n;
  for (int y = 0; y < bh; ++y) {
    const std::uint8_t* from = px + static_cast<std::size_t>(std::clamp(y - 1, 0, h - 1)) * row;
    std::uint8_t* to = bordered.data() + static_cast<std::size_t>(y) * bordered_row;
    std::memcpy(to, from, n);
    std::memcpy(to + n, from, row);
    std::memcpy(to + n + row, from + row - n, n);
  }
  if (!released_) {
    upload(block);
    if (!keep_pixels_) std::vector<std::uint8_t>().swap(block.pixels);
  }
  return {id, spot.x + 1, spot.y + 1, page_w, page_h};
}

void GlTextures::create_page(Info& info) {
  // Left undefined outside the images: nothing samples there, and a software driver then
  // never touches (nor keeps resident) the unused part.
  glGenTextures(1, &info.id);
  glBindTexture(GL_TEXTURE_2D, info.id);
  glTexStorage2D(GL_TEXTURE_2D, 1, info.coverage ? GL_R8 : GL_RGBA8, info.width, info.height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void GlTextures::upload(const Block& b) {
  if (b.pixels.empty()) return;  // not kept: the page stays undefined there
  const Info& page = textures_.at(b.page);
  glBindTexture(GL_TEXTURE_2D, page.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.width, b.height, page.coverage ? GL_RED : GL_RGBA,
                  GL_UNSIGNED_BYTE, b.pixels.data());
}

void GlTextures::set_keep_pixels(bool keep) {
  keep_pixels_ = keep;
  if (keep || released_) return;  // a released set keeps its pixels until restored
  for (auto& [name, image] : rgba_) std::vector<std::uint8_t>().swap(image.pixels);
  for (Block& b : blocks_) std::vector<std::uint8_t>().swap(b.pixels);
}

std::size_t GlTextures::kept_bytes() const {
  std::size_t n = 0;
  for (const auto& [name, image] : rgba_) n += image.pixels.size();
  for (const Block& b : blocks_) n += b.pixels.size();
  return n;
}

void GlTextures::release() {
  for (auto& [name, info] : textures_) {
    glDeleteTextures(1, &info.id);
    info.id = 0;
  }
  white_.id = 0;
  released_ = true;
}

void GlTextures::restore() {
  released_ = false;
  for (auto& [name, image] : rgba_) upload(textures_.at(name), image);
  for (const std::string& page : pages_) create_page(textures_.at(page));
  // In the order they were packed, as they were laid the first time.
  for (const Block& b : blocks_) upload(b);
  white_ = textures_.at("white");
  set_keep_pixels(keep_pixels_);  // what was added while released is let go once uploaded
}

bool GlTextures::has(std::string_view id) const {
  return textures_.count(std::string(id)) > 0;
}

const GlTextures::Info& GlTextures::get(std::string_view id) const {
  auto it = textures_.find(std::string(id));
  if (it != textures_.end()) return it->second;
  Log::once(LogLevel::Warning, "GlTextures:" + std::string(id),
            "GlTextures: no texture '" + std::string(id) + "', drawing it white");
  return white_;
}

}  // namespace engine
