/*
 * Turns a TrueType file into glyph atlases, one per pixel size, and uses their metrics to break
 * text into lines. load() must succeed before atlas() can bake; a bake packs the glyphs, renders
 * their coverage, hands the bitmap to the shared texture pages and records each glyph's quad, uv
 * and advance. wrap() then measures with an atlas the caller got from atlas(), adding kerning read
 * straight from the font data. Atlases are baked on demand and kept until the next successful
 * load.
 */
#include "engine/gl/Font.h"

#include <algorithm>
#include <fstream>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define SW_FONT_MMAP 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define SW_FONT_MMAP 0
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/gl/GlTextures.h"

namespace engine {

// The font file's bytes, which stb reads for the font's whole life: mapped read-only where the
// system can (a few hundred KiB of the two 0.7 MiB faces are ever touched: the tables and the
// glyphs baked), else read into memory.
struct Font::Impl {
  stbtt_fontinfo info{};
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  // Set only when the bytes come from mmap, and so decides whether close() must unmap. `data`
  // points either here or into `read`.
  void* mapped = nullptr;
  std::vector<unsigned char> read;

  ~Impl() { close(); }
  // Unmapping comes first because munmap needs the size that is reset below. Swapping with an
  // empty vector gives the memory back, which clear() would not.
  void close() {
#if SW_FONT_MMAP
    if (mapped) munmap(mapped, size);
#endif
    mapped = nullptr;
    std::vector<unsigned char>().swap(read);
    data = nullptr;
    size = 0;
  }
  bool open(const std::string& path) {
    close();
#if SW_FONT_MMAP
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The descriptor is needed only to create the mapping, which stays valid after it is closed.
    // An empty file or a failed mapping leaves `data` null, and the plain read below gets its
    // turn.
    if (fd >= 0) {
      struct stat st {};
      if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* m =
            mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
          mapped = m;
          size = static_cast<std::size_t>(st.st_size);
          data = static_cast<const unsigned char*>(m);
        }
      }
      ::close(fd);
      if (data) return true;
    }
#endif
    // Read at its size in one go: a byte-by-byte read grows the buffer to up to twice the file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so tellg() is the file size. A failure reports -1, which
    // is clamped to 0 and then rejected as an empty file.
    read.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    if (read.empty() ||
        !in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size()))) {
      close();
      return false;
    }
    data = read.data();
    size = read.size();
    return true;
  }
};

namespace {

// A run of code points: {32, 95} covers 32 to 126, and {160, 224} covers 160 to 383.
struct Range {
  std::uint32_t first, count;
};
// ASCII, Latin-1 and Latin Extended-A, dashes, quotes, the ellipsis, the euro sign.
constexpr Range kRanges[] = {{32, 95},    {160, 224},  {0x2013, 2},
                             {0x2018, 7}, {0x2026, 1}, {0x20ac, 1}};

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

// Opening drops the previous bytes first, so a failed load leaves the font unloaded even if it
// held a face before. A successful one discards the atlases baked from the old face, which ends
// every reference atlas() gave out.
bool Font::load(const std::string& path, std::string name) {
  if (!impl_->open(path) ||
      !stbtt_InitFont(&impl_->info, impl_->data, stbtt_GetFontOffsetForIndex(impl_->data, 0))) {
    impl_->close();
    Log::error("Font: cannot read " + path);
    return false;
  }
  name_ = std::move(name);
  atlases_.clear();
  return true;
}

bool Font::loaded() const {
  return impl_->data != nullptr;
}

// Sizes are clamped to 4..200, so 500 shares the atlas of 200. A size starts with ASCII alone; the
// first text holding a byte of 0x80 or more bakes it again with all ranges, into the same entry.
// Without a loaded font, a size not seen before gets an empty atlas.
const Font::Atlas& Font::atlas(int px, GlTextures& textures, std::string_view text) {
  px = px < 4 ? 4 : (px > 200 ? 200 : px);
  const bool beyond_ascii = std::any_of(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  auto it = atlases_.find(px);
  if (it != atlases_.end() && (it->second.all_ranges || !beyond_ascii || !loaded()))
    return it->second;
  Atlas& a = atlases_[px];
  if (loaded()) bake(a, px, beyond_ascii ? std::size(kRanges) : 1, textures);
  return a;
}

void Font::bake(Atlas& a, int px, std::size_t range_count, GlTextures& textures) {
  // The width follows the oversampled size: 14 px doubles to 28 and takes 510 texels, 36 px
  // doubles to 72 and takes 1022, while 100 px stays single and takes 2046.
  const int oversample = px <= 36 ? 2 : 1;  // sharper small text for a bigger atlas
  // Every glyph of every range fits a square of this side; the atlas is as wide, and only as
  // tall as the glyphs packed into it need. Two texels narrower than a power of two: with the
  // border a page gives it, two 1024-wide atlases share a row of a 2048-texel page.
  const int width = (px * oversample <= 28 ? 512 : (px * oversample <= 72 ? 1024 : 2048)) - 2;
  stbtt_pack_context ctx;
  // No bitmap yet: packing runs against a full square just to learn how many rows the glyphs use.
  // The 1 is the padding between glyphs.
  stbtt_PackBegin(&ctx, nullptr, width, width, 0, 1, nullptr);
  stbtt_PackSetOversampling(&ctx, oversample, oversample);
  std::vector<std::vector<stbtt_packedchar>> packed;  // zeroed: a glyph left out draws nothing
  std::vector<stbtt_pack_range> ranges;
  std::size_t glyph_count = 0;
  for (std::size_t i = 0; i < range_count; ++i) {
    packed.emplace_back(kRanges[i].count);
    glyph_count += kRanges[i].count;
  }
  for (std::size_t i = 0; i < range_count; ++i) {
    stbtt_pack_range pr{};
    pr.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
    pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
    pr.num_chars = static_cast<int>(kRanges[i].count);
    // stb writes each glyph's placement through this pointer, so `packed` must stay alive and
    // unresized until the quads are read.
    pr.chardata_for_range = packed[i].data();
    ranges.push_back(pr);
  }
  std::vector<stbrp_rect> rects(glyph_count);
  const int n = stbtt_PackFontRangesGatherRects(&ctx, &impl_->info, ranges.data(),
                                                static_cast<int>(ranges.size()), rects.data());
  stbtt_PackFontRangesPackRects(&ctx, rects.data(), n);
  int used = 1;  // rows, padding included
  bool overflowed = false;
  for (int i = 0; i < n; ++i) {
    if (rects[i].was_packed)
      used = std::max(used, rects[i].y + rects[i].h + 1);
    else
      overflowed = true;
  }
  if (overflowed)
    Log::warning("Font: atlas for " + name_ + " at " + std::to_string(px) + " px overflowed");
  // Rounded up to a multiple of 4 but never past the packing square: 101 used rows become 104.
  const int height = std::min(width, (used + 3) / 4 * 4);
  std::vector<unsigned char> alpha(static_cast<std::size_t>(width) * height);
  // The bitmap and its real height are attached before rendering. The row stride was already set
  // from the width by stbtt_PackBegin.
  ctx.pixels = alpha.data();
  ctx.height = height;
  stbtt_PackFontRangesRenderIntoRects(&ctx, &impl_->info, ranges.data(),
                                      static_cast<int>(ranges.size()), rects.data());
  stbtt_PackEnd(&ctx);

  // Scales by the em square, as STBTT_POINT_SIZE does for the glyphs, so the line metrics match
  // their size.
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
  a.ascent = asc * scale;
  a.descent = desc * scale;
  a.line_gap = gap * scale;
  const GlTextures::Packed page = textures.pack_coverage(width, height, alpha.data());
  a.glyphs.clear();
  for (std::size_t i = 0; i < range_count; ++i)
    for (std::uint32_t k = 0; k < kRanges[i].count; ++k) {
      // The pen starts at 0 for each glyph, so the quad is relative to the pen and x comes back as
      // the advance. The final 0 turns off snapping to whole pixels.
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(packed[i].data(), width, height, static_cast<int>(k), &x, &y, &q, 0);
      // The uv from the glyph's texels on the page, not from the atlas's own uv.
      const stbtt_packedchar& b = packed[i][k];
      a.glyphs[kRanges[i].first + k] = {
          {q.x0, q.y0}, {q.x1, q.y1}, page.uv(b.x0, b.y0), page.uv(b.x1, b.y1), x};
    }
  a.texture = page.page;
  a.x = page.x;
  a.y = page.y;
  a.width = width;
  a.height = height;
  // Tells atlas() whether text beyond ASCII can use this entry as it is.
  a.all_ranges = range_count == std::size(kRanges);
  ++bakes_;
}

float Font::kerning(int px, std::uint32_t a, std::uint32_t b) const {
  if (!loaded()) return 0.0f;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
         scale;
}

// The lead byte gives the sequence length and each following byte adds six bits: 0xC3 0xA9 becomes
// (3 << 6) | 0x29 = 0xE9. A byte that starts no sequence, or whose sequence would run past the
// end, yields '?' and advances by one byte.
std::u32string Font::decode_utf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = '?';
    int n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      cp = ((c & 0x1fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3fu);
      n = 2;
    } else if ((c >> 4) == 0xe && i + 2 < s.size()) {
      cp = ((c & 0x0fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3fu);
      n = 3;
    } else if ((c >> 3) == 0x1e && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3fu) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3fu) << 6) |
           (static_cast<unsigned char>(s[i + 3]) & 0x3fu);
      n = 4;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// Splits at newlines, then fills each line greedily with words. A max_width of 0 or less turns
// wrapping off. Empty text gives one empty line, and a trailing newline adds one.
std::vector<Font::Line> Font::wrap(std::string_view utf8, const Atlas& atlas, int px,
                                   float max_width) const {
  const std::u32string text = decode_utf8(utf8);
  auto advance = [&](char32_t c) {
    auto it = atlas.glyphs.find(c);
    // Characters missing from the atlas are measured as '?', or as 0 if that is missing too.
    if (it == atlas.glyphs.end()) it = atlas.glyphs.find(U'?');
    return it == atlas.glyphs.end() ? 0.0f : it->second.advance;
  };
  auto measure = [&](const std::u32string& s) {
    float w = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
      w += advance(s[i]);
      if (i + 1 < s.size()) w += kerning(px, s[i], s[i + 1]);
    }
    return w;
  };
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    const std::u32string para = text.substr(start, end - start);
    std::u32string line;
    std::size_t i = 0;
    // Running up to and including the size handles an empty paragraph once and keeps a trailing
    // space, as an empty last word.
    while (i <= para.size()) {
      std::size_t sp = para.find(U' ', i);
      if (sp == std::u32string::npos) sp = para.size();
      const std::u32string word = para.substr(i, sp - i);
      const std::u32string candidate = line.empty() ? word : line + U' ' + word;
      // With a limit of 100, a line of 60 that would grow to 110 is emitted and the word starts
      // the next one. A word wider than the limit is never split, as an empty line takes it whole.
      if (!line.empty() && max_width > 0.0f && measure(candidate) > max_width) {
        lines.push_back({line, measure(line)});
        line = word;
      } else {
        line = candidate;
      }
      i = sp + 1;
    }
    lines.push_back({line, measure(line)});
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
