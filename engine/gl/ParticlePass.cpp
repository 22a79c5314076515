#include "engine/gl/ParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

// Both kinds go through the same program: a branch that differs between quads would run both
// sides on a software rasteriser anyway, so the flat and the facing corner are mixed.
const char* kParticleVs = R"(#version 300 es
layout(location = 0) in vec2 a_corner;  // -1..1
layout(location = 1) in vec4 a_center;  // xyz; w: half the side, m
layout(location = 2) in vec4 a_axis;    // xyz: half the strip's length; w: 1 flat
layout(location = 3) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_color;
out float v_round;
void main() {
  vec3 along = a_axis.xyz;
  vec3 across = vec3(-along.z, 0.0, along.x);
  float n = max(length(across), 1e-4);
  vec3 flat_p = a_center.xyz + along * a_corner.y + across / n * a_center.w * a_corner.x;
  vec3 face_p = a_center.xyz + (u_right * a_corner.x + u_up * a_corner.y) * a_center.w;
  vec3 p = mix(face_p, flat_p, a_axis.w);
  v_uv = a_corner;
  v_color = a_color;
  v_round = 1.0 - a_axis.w;
  gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

const char* kParticleFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_round;
out vec4 frag_color;
void main() {
  // A disc fading from its middle, or a strip whose long edges are soft.
  float d = mix(abs(v_uv.x), length(v_uv), v_round);
  float a = v_color.a * (1.0 - smoothstep(0.45, 1.0, d));
  if (a < 0.004) discard;
  frag_color = vec4(v_color.rgb, a);
}
)";

std::uint8_t unorm8(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ParticlePass::ParticlePass() : shader_("particles", kParticleVs, kParticleFs) {
  staging_.reserve(kMaxParticles);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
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
}

ParticlePass::~ParticlePass() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (corners_) glDeleteBuffers(1, &corners_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::size_t ParticlePass::draw(const Mat4& view, const Mat4& view_proj, float share,
                               int& draw_calls, std::int64_t& triangles) {
  if (!shader_.valid()) return 0;
  const std::size_t stride =
      share >= 0.99f ? 1 : static_cast<std::size_t>(std::lround(1.0f / std::max(share, 0.1f)));
  staging_.clear();
  std::size_t k = 0;
  for (const ParticleSystem* system : ParticleSystem::enabled_systems()) {
    if (!system->game_object().active_in_hierarchy()) continue;
    for (const Particle& p : system->pool()) {
      if (k++ % stride != 0) continue;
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
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(staging_.size()));
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++draw_calls;
  triangles += static_cast<std::int64_t>(staging_.size()) * 2;
  return staging_.size();
}

}  // namespace engine
