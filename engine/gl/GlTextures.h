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
  };

  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // RGBA8 pixels, top row first; `repeat` wraps (world textures) instead of clamping (UI).
  const Info& add_rgba(const std::string& id, int width, int height, const std::uint8_t* rgba,
                       bool repeat, bool mipmaps);
  // One coverage byte a texel, top row first, read as white with that alpha: glyph atlases at
  // half the memory of RGBA (luminance-alpha, which OpenGL ES 3 and WebGL2 both sample as
  // (1, 1, 1, a) without a swizzle).
  const Info& add_coverage(const std::string& id, int width, int height, const std::uint8_t* alpha);
  bool has(std::string_view id) const;
  const Info& get(std::string_view id) const;
  const Info& white() const { return white_; }

 private:
  std::unordered_map<std::string, Info> textures_;
  Info white_;
};

}  // namespace engine
