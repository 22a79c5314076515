#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlShader.h"

namespace engine {

// Collects textured, tinted 2D quads in window pixels (origin top-left, y down) and draws them
// in as few calls as the texture changes allow: one call per run of quads on one texture.
class QuadBatch {
 public:
  explicit QuadBatch(int& draw_counter);
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts a pass over a `width` x `height` pixel target: blending on, depth off.
  void begin(int width, int height);
  // Corners min/max in pixels, uv corners, colour (not premultiplied).
  void quad(GLuint texture, const Vec2& min, const Vec2& max, const Vec2& uv_min,
            const Vec2& uv_max, const Color& color);
  void flush();
  // Draws what is left and restores the state the 3D passes expect.
  void end();
  std::size_t quads_pending() const { return vertices_.size() / 4; }

 private:
  struct V {
    float x, y, u, v;
    std::uint8_t rgba[4];
  };
  int& draw_counter_;
  GlShader shader_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint texture_ = 0;
  std::vector<V> vertices_;
  std::size_t index_capacity_ = 0;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
