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
  Info& info = textures_[id];
  if (!info.id) glGenTextures(1, &info.id);
  info.width = w;
  info.height = h;
  glBindTexture(GL_TEXTURE_2D, info.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    // The levels are made here rather than by glGenerateMipmap: a software driver (llvmpipe)
    // first compiles a blit program for it, 120-160 ms of the wait for the first frame for a
    // 64-texel texture.
    std::vector<std::uint8_t> level(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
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
  return info;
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
  const GLenum internal = coverage ? GL_R8 : GL_RGBA8, format = coverage ? GL_RED : GL_RGBA;
  if (spot.page >= pages.made) {
    // Left undefined outside the images: nothing samples there, and a software driver then
    // never touches (nor keeps resident) the unused part.
    Info& info = textures_[id];
    glGenTextures(1, &info.id);
    info.width = page_w;
    info.height = page_h;
    info.coverage = coverage;
    glBindTexture(GL_TEXTURE_2D, info.id);
    glTexStorage2D(GL_TEXTURE_2D, 1, internal, page_w, page_h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    pages.made = spot.page + 1;
  }
  // The image inside its border, which repeats the nearest edge texel.
  const std::size_t n = coverage ? 1 : 4;
  const int bw = w + 2, bh = h + 2;
  std::vector<std::uint8_t> bordered(static_cast<std::size_t>(bw) * bh * n);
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
  glBindTexture(GL_TEXTURE_2D, textures_.at(id).id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, spot.x, spot.y, bw, bh, format, GL_UNSIGNED_BYTE,
                  bordered.data());
  return {id, spot.x + 1, spot.y + 1, page_w, page_h};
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
