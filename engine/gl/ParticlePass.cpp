/*
 * Copies particles from their systems' pools into a CPU staging list, uploads that as per-instance
 * data and draws it over one shared four-corner quad. The vertex array set up by create_buffers()
 * holds the whole attribute layout, so draw() only refills the instance buffer and binds the
 * array. After release() the handles are zero and draw() returns 0 until restore() has made the
 * program and buffers again.
 */
#include "engine/gl/ParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/gl/SceneDraw.h"
#include "engine/gl/ShaderSources.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

std::uint8_t unorm8(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ParticlePass::ParticlePass(SceneDraw& scene)
    : scene_(scene), shader_("particles", shaders::particle_vert, shaders::particle_frag) {
  staging_.reserve(kMaxParticles);
  create_buffers();
}

ParticlePass::~ParticlePass() {
  delete_buffers();
}

void ParticlePass::release() {
  shader_.release();
  delete_buffers();
}

// Releasing first means a call with live buffers does not leak them.
void ParticlePass::restore() {
  release();
  shader_.restore();
  create_buffers();
}

// Zeroing the handles makes a second call do nothing, as when the destructor follows release().
void ParticlePass::delete_buffers() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (corners_) glDeleteBuffers(1, &corners_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = corners_ = instances_ = 0;
}

void ParticlePass::create_buffers() {
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // glVertexAttribPointer records the buffer bound at the time of the call, so attributes 1 to 3
  // must be set after this bind. Their divisor of 1 advances them once per instance, while
  // attribute 0 steps through the corners.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxParticles * sizeof(Instance)), nullptr,
               GL_DYNAMIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Instance, center)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Instance, axis)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Instance, rgba)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

std::size_t ParticlePass::draw(const Mat4& view, const Mat4& view_proj, float share) {
  if (!shader_.valid() || !vao_) return 0;
  // One particle in `stride` is kept: a share of 0.5 gives 2, 0.7 gives 1.43 and so 1 (all of
  // them), and 0 is raised to 0.1 and gives 10.
  const std::size_t stride =
      share >= 0.99f ? 1 : static_cast<std::size_t>(std::lround(1.0f / std::max(share, 0.1f)));
  staging_.clear();
  std::size_t k = 0;
  for (const ParticleSystem* system : ParticleSystem::enabled_systems()) {
    if (!system->game_object().active_in_hierarchy()) continue;
    for (const Particle& p : system->pool()) {
      // `k` runs on across systems and counts faded particles too, so the thinning does not start
      // afresh with each pool.
      if (k++ % stride != 0) continue;
      // Keeps the upload within the instance buffer's fixed size. Only the inner loop ends here;
      // the systems after it add nothing more.
      if (staging_.size() == kMaxParticles) break;
      const float a = p.alpha();
      if (a <= 0.004f) continue;
      Instance& in = staging_.emplace_back();
      in.center[0] = p.position.x;
      in.center[1] = p.position.y;
      in.center[2] = p.position.z;
      in.center[3] = p.size();
      in.axis[0] = p.axis.x;
      in.axis[1] = p.axis.y;
      in.axis[2] = p.axis.z;
      in.axis[3] = p.flat() ? 1.0f : 0.0f;
      in.rgba[0] = unorm8(p.color.r);
      in.rgba[1] = unorm8(p.color.g);
      in.rgba[2] = unorm8(p.color.b);
      in.rgba[3] = unorm8(a);
    }
  }
  if (staging_.empty()) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const std::size_t bytes = staging_.size() * sizeof(Instance);
  const auto* data = reinterpret_cast<const std::uint8_t*>(staging_.data());
#ifdef __EMSCRIPTEN__
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
#else
  // In pieces of 4 KiB: a larger call stops the game's thread until Mesa's dispatch thread has
  // run everything queued before it (see GlMesh's fill).
  constexpr std::size_t kPiece = 4096;
  // 300 particles of 36 bytes make 10800 bytes, sent as 4096, 4096 and 2608.
  for (std::size_t at = 0; at < bytes; at += kPiece)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                    static_cast<GLsizeiptr>(std::min(kPiece, bytes - at)), data + at);
#endif
  shader_.use();
  shader_.set("u_view_proj", view_proj);
  // The camera's right and up in the world: the first two rows of the view's rotation.
  shader_.set("u_right", Vec3(view[0][0], view[1][0], view[2][0]));
  shader_.set("u_up", Vec3(view[0][1], view[1][1], view[2][1]));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With depth written, a disc's faint rim would cut out the particles behind it that are drawn
  // later.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(staging_.size()));
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++scene_.draw_calls();
  scene_.triangles() += static_cast<std::int64_t>(staging_.size()) * 2;
  return staging_.size();
}

}  // namespace engine
