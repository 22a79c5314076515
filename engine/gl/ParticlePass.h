#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlShader.h"

namespace engine {

class SceneDraw;

// Draws the particles of every enabled ParticleSystem in one instanced draw call: each
// particle is one instance of a four-corner quad, a soft disc turned to the camera or a strip
// lying flat on the ground. The instance buffer has a fixed room, taken at construction, so a
// frame allocates nothing; what does not fit is left out. Blended over the world, depth tested
// but not written, unsorted (the discs are soft enough not to show it).
class ParticlePass {
 public:
  // Instances at most per frame.
  static constexpr std::size_t kMaxParticles = 2048;

  explicit ParticlePass(SceneDraw& scene);
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  // Draws into the bound framebuffer from the camera `view` and `view_proj`. `share` (0 to 1)
  // is the part of the particles drawn: a low quality level draws every second one. Counts its
  // draw call and triangles in the scene's; returns the particles drawn.
  std::size_t draw(const Mat4& view, const Mat4& view_proj, float share);
  // Deletes the program and the buffers (the context is lost or going); restore() makes them
  // again in the current context.
  void release();
  void restore();

 private:
  struct Instance {
    float center[4];  // xyz, w: half the side, m
    float axis[4];    // xyz: half the length of a flat strip; w: 1 flat, 0 facing the camera
    std::uint8_t rgba[4];
  };
  SceneDraw& scene_;
  void create_buffers();
  void delete_buffers();

  GlShader shader_;
  GLuint vao_ = 0, corners_ = 0, instances_ = 0;
  std::vector<Instance> staging_;
};

}  // namespace engine
