#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/TexturePacker.h"

namespace engine {

// Textures by id. The ids materials and sprites name resolve here; a few are drawn by code at
// start ("white", "marker_stripes", the UI shapes). An unknown id logs once and reads as white.
// Every texture's pixels stay on the CPU as well (unless told they need not), so all of them can
// be made again in a new context (a browser's lost and restored WebGL context) under the same
// names and page places.
class GlTextures {
 public:
  struct Info {
    GLuint id = 0;
    int width = 0, height = 0;
    bool coverage = false;  // one channel (pack_coverage): red is the alpha of white
  };

  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // RGBA8 pixels, top row first; `repeat` wraps (world textures) instead of clamping (UI).
  const Info& add_rgba(const std::string& id, int width, int height, const std::uint8_t* rgba,
                       bool repeat, bool mipmaps);
  // An image laid on a page shared with others of its kind (the UI's sprites on RGBA pages, the
  // glyph atlases on coverage pages), inside a one-texel border that repeats its edge texels:
  // linear filtering at its edges reads what clamping a texture of its own would, so it looks
  // the same, and everything on a page is drawn with one texture bound.
  struct Packed {
    std::string page;  // texture id of the page
    int x = 0, y = 0;  // the image's top-left texel on the page
    int page_width = 1, page_height = 1;
    // Page uv of a point given in the image's texels.
    Vec2 uv(float tx, float ty) const {
      return {(static_cast<float>(x) + tx) / static_cast<float>(page_width),
              (static_cast<float>(y) + ty) / static_cast<float>(page_height)};
    }
  };
  // RGBA8 pixels, top row first, on the RGBA pages (512 x 256 texels: the game's sprites fill
  // 200 rows of the first).
  Packed pack_rgba(int width, int height, const std::uint8_t* rgba);
  // Coverage bytes, top row first, on the coverage pages: glyph atlases at a quarter of the
  // memory of RGBA. Stored as GL_R8 (filterable in OpenGL ES 3 and WebGL2, which has no texture
  // swizzle), so they sample as (a, 0, 0, 1): whoever draws them reads red as the alpha of white
  // (QuadBatch does, told by Info::coverage). The pages (2048 x 1024 texels: seven to ten glyph
  // atlases; two hold every size the game uses up to the driving screen). An image larger than
  // a page, border included, gets a page of its own.
  Packed pack_coverage(int width, int height, const std::uint8_t* alpha);
  bool has(std::string_view id) const;
  const Info& get(std::string_view id) const;
  const Info& white() const { return white_; }

  // Whether each texture's pixels stay on the CPU after upload (true unless told), for
  // restore(). Turned off, the pixels kept so far are let go too.
  void set_keep_pixels(bool keep);
  // Bytes of pixels kept on the CPU.
  std::size_t kept_bytes() const;

  // Deletes every texture (the names, sizes and pixels stay): the context is lost or going.
  // Textures added or packed until restore() are kept and made then.
  void release();
  // Makes every texture again in the current context from the pixels kept: the same names and
  // places on the pages, other GL ids.
  void restore();

 private:
  struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool repeat = false, mipmaps = false;
  };
  // An image as laid on its page, border included.
  struct Block {
    std::string page;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
  };
  void upload(Info& info, const Rgba& image);
  void create_page(Info& info);
  void upload(const Block& block);

  struct Pages {
    TexturePacker packer;
    int made = 0;  // pages with a texture so far
  };
  Packed pack(Pages& pages, bool coverage, int width, int height, const std::uint8_t* px);

  std::unordered_map<std::string, Info> textures_;
  std::unordered_map<std::string, Rgba> rgba_;  // what add_rgba was given, by id
  std::vector<std::string> pages_;              // in the order they were made
  std::vector<Block> blocks_;                   // every image packed, in the order packed
  Info white_;
  bool released_ = false;
  bool keep_pixels_ = true;
  Pages rgba_pages_{TexturePacker(512, 256)}, coverage_pages_{TexturePacker(2048, 1024)};
};

}  // namespace engine
