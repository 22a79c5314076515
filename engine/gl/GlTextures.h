#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Textures by id. The ids materials and sprites name resolve here; a few are drawn by code at
// start ("white", "marker_stripes", the UI shapes). An unknown id logs once and reads as white.
class GlTextures {
 public:
  struct Info {
    GLuint id = 0;
    int width = 0, height = 0;
    bool coverage = false;  // one channel (add_coverage): red is the alpha of white
  };

  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // RGBA8 pixels, top row first; `repeat` wraps (world textures) instead of clamping (UI).
  const Info& add_rgba(const std::string& id, int width, int height, const std::uint8_t* rgba,
                       bool repeat, bool mipmaps);
  // One coverage byte a texel, top row first: glyph atlases at a quarter of the memory of RGBA.
  // Stored as GL_R8 (filterable in OpenGL ES 3 and WebGL2, which has no texture swizzle), so it
  // samples as (a, 0, 0, 1): whoever draws it reads red as the alpha of white (QuadBatch does,
  // told by Info::coverage).
  const Info& add_coverage(const std::string& id, int width, int height, const std::uint8_t* alpha);
  bool has(std::string_view id) const;
  const Info& get(std::string_view id) const;
  const Info& white() const { return white_; }

 private:
  std::unordered_map<std::string, Info> textures_;
  Info white_;
};

}  // namespace engine
