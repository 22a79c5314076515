#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GlTextures;

// A TrueType font drawn from glyph atlases baked with stb_truetype, one atlas per pixel size
// (sizes are whole pixels; the UI asks for a handful), laid on the coverage pages of GlTextures
// that every size of both faces shares, so texts of any size draw with one texture. Covers ASCII,
// Latin-1, Latin Extended-A and common punctuation; anything else draws as '?'. An atlas holds
// ASCII only until a text beyond it is drawn at its size (most sizes never need the rest: a third
// of the glyphs, a third of the texture), and is only as tall as its glyphs need.
class Font {
 public:
  struct Glyph {
    Vec2 min, max;        // quad corners relative to the pen on the baseline, pixels, y down
    Vec2 uv_min, uv_max;  // in the atlas
    float advance = 0.0f;
  };
  struct Atlas {
    std::string texture;  // id in GlTextures: a coverage page shared with other atlases
    int x = 0, y = 0, width = 0, height = 0;      // texels the atlas takes on its page
    float ascent = 0, descent = 0, line_gap = 0;  // pixels; descent is negative
    std::map<std::uint32_t, Glyph> glyphs;
    bool all_ranges = false;  // false: ASCII only
  };
  struct Line {
    std::u32string text;
    float width = 0.0f;
  };

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens a .ttf file; false (logged) when it cannot be read or parsed. The file is mapped
  // where the system can, so only the pages read for the glyphs baked take memory.
  bool load(const std::string& path, std::string name);
  bool loaded() const;

  // The atlas for `pixel_size` (em size) holding every glyph of the UTF-8 `text`, baked on first
  // use into `textures` (and again with every range the first time a text needs more than
  // ASCII).
  const Atlas& atlas(int pixel_size, GlTextures& textures, std::string_view text = {});
  // Atlases baked so far: a bake lays its atlas at a new place on the pages.
  int bakes() const { return bakes_; }
  float line_height(const Atlas& a) const { return a.ascent - a.descent + a.line_gap; }
  float kerning(int pixel_size, std::uint32_t a, std::uint32_t b) const;
  // Breaks UTF-8 text into lines no wider than `max_width` pixels (at word boundaries, never
  // inside a word that fits on a line of its own), honouring '\n'.
  std::vector<Line> wrap(std::string_view utf8, const Atlas& atlas, int pixel_size,
                         float max_width) const;

  static std::u32string decode_utf8(std::string_view s);

 private:
  struct Impl;
  // Packs the first `range_count` glyph ranges at `px` into `a` and its texture.
  void bake(Atlas& a, int px, std::size_t range_count, GlTextures& textures);
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::map<int, Atlas> atlases_;
  int bakes_ = 0;
};

}  // namespace engine
