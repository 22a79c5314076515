#pragma once

#include <GLES3/gl3.h>

#include "engine/core/Math.h"
#include "engine/gl/GlShader.h"

namespace engine {

class SceneDraw;
struct Environment;

// The sky: one triangle over the screen on the far plane, coloured from the view ray
// (engine/gl/shaders/sky.vert), drawn after the opaque surfaces so only the pixels nothing
// covered are shaded.
class SkyPass {
 public:
  explicit SkyPass(SceneDraw& scene);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  void draw(const Mat4& inv_view_proj, const Environment& env, const Vec3& sun_dir);
  // Deletes the program and the vertex array (the context is lost or going); restore() makes
  // them again in the current context.
  void release();
  void restore();

 private:
  SceneDraw& scene_;
  GlShader sky_;
  GLuint empty_vao_ = 0;  // the triangle's corners come from gl_VertexID
};

}  // namespace engine
