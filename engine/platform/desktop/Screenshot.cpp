/*
 * Copies the default framebuffer into a top-down RGBA picture and moves such pictures to and from
 * PNG files through the stb libraries, whose implementations are compiled here. All three
 * functions share one layout: four bytes per pixel, rows packed without padding.
 */
#include "engine/platform/desktop/Screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/Log.h"

namespace engine {

Screenshot Screenshot::capture(int width, int height) {
  Screenshot s;
  if (width <= 0 || height <= 0) return s;
  s.width = width;
  s.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  s.rgba.resize(bottom_up.size());
  // OpenGL returns the bottom row first, so rows are copied in reverse: with height 3, output row
  // 0 comes from input row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                s.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  // The framebuffer's alpha is whatever blending left; a screenshot is opaque.
  for (std::size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;
  return s;
}

bool Screenshot::write_png(const std::string& path) const {
  // The fields are public, so the buffer must be checked against the dimensions before stb reads
  // height * width * 4 bytes from it.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    Log::error("Screenshot: nothing to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::error("Screenshot: cannot write " + path);
    return false;
  }
  return true;
}

Screenshot Screenshot::read_png(const std::string& path) {
  Screenshot s;
  int n = 0;
  // The last argument forces four channels whatever the file holds; `n` only receives the file's
  // own count.
  unsigned char* data = stbi_load(path.c_str(), &s.width, &s.height, &n, 4);
  if (!data) {
    // A failed read gives a 0 x 0 picture, which write_png() refuses.
    s.width = s.height = 0;
    return s;
  }
  s.rgba.assign(data, data + static_cast<std::size_t>(s.width) * s.height * 4);
  stbi_image_free(data);
  return s;
}

}  // namespace engine
