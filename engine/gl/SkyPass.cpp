/*
 * Draws the sky as a single triangle, depth-tested but not written to depth, and adds it to the
 * scene's draw call and triangle counts.
 */
#include "engine/gl/SkyPass.h"

#include "engine/gl/SceneDraw.h"
#include "engine/gl/ShaderSources.h"
#include "engine/render/RenderSettings.h"

namespace engine {

SkyPass::SkyPass(SceneDraw& scene)
    : scene_(scene), sky_("sky", shaders::sky_vert, shaders::sky_frag) {
  glGenVertexArrays(1, &empty_vao_);
}

SkyPass::~SkyPass() {
  glDeleteVertexArrays(1, &empty_vao_);
}

void SkyPass::release() {
  sky_.release();
  glDeleteVertexArrays(1, &empty_vao_);
  // Deleting name 0 does nothing, so restore() or the destructor can follow a release().
  empty_vao_ = 0;
}

void SkyPass::restore() {
  release();
  sky_.restore();
  glGenVertexArrays(1, &empty_vao_);
}

void SkyPass::draw(const Mat4& inv_view_proj, const Environment& env, const Vec3& sun_dir) {
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  // At depth 1.0 a fragment still passes over a buffer cleared to 1.0; GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  sky_.use();
  sky_.set("u_inv_view_proj", inv_view_proj);
  sky_.set("u_zenith", rgb(env.sky_zenith));
  sky_.set("u_horizon", rgb(env.sky_horizon));
  sky_.set("u_ground", rgb(env.ground_color));
  sky_.set("u_sun_dir", sun_dir);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++scene_.draw_calls();
  ++scene_.triangles();
  // Culling and depth writes go back on for later draws.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
