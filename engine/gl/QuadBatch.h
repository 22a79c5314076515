#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlShader.h"

namespace engine {

// Collects textured, tinted 2D quads in window pixels (origin top-left, y down) and draws them
// in one call per texture where the picture allows: a quad joins the latest earlier run on its
// texture when it overlaps nothing drawn after that run (quads that do not overlap can be blended
// in any order), so a HUD that alternates panels, icons and texts costs a few calls, not one per
// change. The buffered quads are drawn by flush() or end().
class QuadBatch {
 public:
  explicit QuadBatch(int& draw_counter);
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts a pass over a `width` x `height` pixel target: blending on, depth off.
  void begin(int width, int height);
  // Corners min/max in pixels, uv corners, colour (not premultiplied). A `coverage` texture
  // has one channel (GlTextures::pack_coverage), read as the alpha of white.
  void quad(GLuint texture, const Vec2& min, const Vec2& max, const Vec2& uv_min,
            const Vec2& uv_max, const Color& color, bool coverage = false);
  void flush();
  // Draws what is left and restores the state the 3D passes expect.
  void end();
  std::size_t quads_pending() const { return quads_; }
  // Draw calls the pending quads will take.
  std::size_t runs_pending() const { return runs_used_; }

  // Deletes the program and buffers (the context is lost or going); restore() makes them again
  // in the current context.
  void release();
  void restore();

 private:
  struct V {
    float x, y, u, v;
    std::uint8_t rgba[4];
  };
  struct Box {
    Vec2 min, max;
  };
  // Quads on one texture, drawn in one call in the place of the run's first quad.
  struct Run {
    GLuint texture = 0;
    bool coverage = false;
    Box bounds;
    std::vector<Box> boxes;  // each quad's rectangle, for the overlap test
    std::vector<V> vertices;
  };
  bool overlaps(const Run& run, const Box& q) const;
  void create_buffers();

  int& draw_counter_;
  GlShader shader_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  // Kept between frames (only the first runs_used_ are live) so a frame allocates nothing.
  std::vector<Run> runs_;
  std::size_t runs_used_ = 0, quads_ = 0;
  std::vector<V> upload_;
  std::size_t index_capacity_ = 0;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
