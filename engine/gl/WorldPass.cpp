#include "engine/gl/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/ParticlePass.h"
#include "engine/gl/ShadowPass.h"
#include "engine/gl/SkyPass.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// Draw calls of the view between flushes under llvmpipe, which shades a scene only once it is
// flushed: its rasteriser threads then shade the first calls while the dispatch thread bins the
// next. A tiling GPU (most phones) would write its tiles out and read them back at each flush,
// so other drivers get none. Every 12 calls (two or three flushes in the driving view's 32-43)
// took 2.5 ms less CPU and 0.2 ms less wall a frame than every 6; none at all, 4 ms less CPU
// but 0.5 ms more wall.
constexpr int kSoftwareFlushEvery = 12;

}  // namespace

WorldPass::WorldPass(SceneDraw& scene, ShadowPass& shadow, SkyPass& sky, ParticlePass& particles)
    : scene_(scene), shadow_(shadow), sky_(sky), particles_(particles) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && std::strstr(renderer, "llvmpipe")) flush_every_ = kSoftwareFlushEvery;
}

WorldPass::~WorldPass() {
  release_scene_target();
}

void WorldPass::release() {
  release_scene_target();
  merged_.clear();
}

Vec3 WorldPass::shadow_focus(const Camera& camera) const {
  if (shadow_focus_) return *shadow_focus_;
  if (Engine* engine = Engine::current_or_null())
    if (GameObject* player = engine->find_with_tag("Player")) return player->transform().position();
  const Transform& t = camera.game_object().transform();
  return t.position() + t.forward() * 20.0f;
}

void WorldPass::release_scene_target() {
  SceneTarget& t = scene_target_;
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = SceneTarget{};
}

void WorldPass::render(int width, int height, const RenderQuality& quality) {
  FrameStats& stats = scene_.stats();
  const int calls0 = scene_.draw_calls();
  const std::int64_t tris0 = scene_.triangles();
  const int shadow_calls0 = stats.shadow.draw_calls;
  const std::int64_t shadow_tris0 = stats.shadow.triangles;
  const double shadow_cpu0 = stats.shadow.cpu_ms;
  const double cpu0 = thread_cpu_ms();
  window_width_ = width;
  window_height_ = height;
  const float k = std::clamp(quality.resolution_scale, 0.25f, 1.0f);
  if (k < 1.0f && width > 0 && height > 0) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * k)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * k)));
    SceneTarget& t = scene_target_;
    if (t.width != w || t.height != h) {
      release_scene_target();
      glGenRenderbuffers(1, &t.color);
      glBindRenderbuffer(GL_RENDERBUFFER, t.color);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glGenFramebuffers(1, &t.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
      t.width = w;
      t.height = h;
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::once(LogLevel::Error, "GlRenderer:scene-target",
                  "GlRenderer: the reduced-resolution target is incomplete; drawing at full size");
        release_scene_target();
        t.width = w;  // not retried every frame
        t.height = h;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (t.fbo) {
      world_fbo_ = t.fbo;
      draw(w, h, quality);
      world_fbo_ = 0;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      draw(width, height, quality);
    }
  } else {
    draw(width, height, quality);
  }
  covered_.clear();
  // The world pass's own share: all it submitted less its shadow map.
  account(stats.world, scene_.draw_calls(), scene_.triangles(), calls0, tris0);
  stats.world.draw_calls -= stats.shadow.draw_calls - shadow_calls0;
  stats.world.triangles -= stats.shadow.triangles - shadow_tris0;
  stats.world.cpu_ms += thread_cpu_ms() - cpu0 - (stats.shadow.cpu_ms - shadow_cpu0);
}

void WorldPass::clear_covered(int width, int height) {
  if (covered_.empty() || window_width_ <= 0 || window_height_ <= 0) return;
  // In the target's pixels (fewer than the window's below full resolution), whole pixels
  // inside each rectangle; a pixel further in when the target is stretched into the window,
  // whose filtering reads each pixel's neighbours.
  const float kx = static_cast<float>(width) / static_cast<float>(window_width_);
  const float ky = static_cast<float>(height) / static_cast<float>(window_height_);
  const int margin = width < window_width_ ? 1 : 0;
  const auto wh = static_cast<float>(window_height_);
  glEnable(GL_SCISSOR_TEST);
  glClearDepthf(0.0f);
  for (const Rect& r : covered_) {
    const int x0 = static_cast<int>(std::ceil(r.x * kx)) + margin;
    const int x1 = static_cast<int>(std::floor((r.x + r.w) * kx)) - margin;
    const int y0 = static_cast<int>(std::ceil((wh - r.y - r.h) * ky)) + margin;
    const int y1 = static_cast<int>(std::floor((wh - r.y) * ky)) - margin;
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glClearDepthf(1.0f);
  glDisable(GL_SCISSOR_TEST);
}

void WorldPass::draw(int width, int height, const RenderQuality& quality) {
  static_drawn_ = dynamic_drawn_ = 0;
  scene_.clear_part_runs();  // the shadow and world passes' batches, drawn before this returns
  scene_.renderers();
  Environment env = RenderSettings::current();
  // The fog closes before the draw distance, so the cut is never seen.
  if (quality.draw_distance < env.fog_end) {
    env.fog = true;
    env.fog_end = quality.draw_distance;
    env.fog_start = std::min(env.fog_start, env.fog_end * 0.5f);
  }
  Camera* camera = Camera::active();
  Engine* engine = Engine::current_or_null();
  const bool drawn = camera && engine && width > 0 && height > 0;
  const Light* light = Light::main();
  const Vec3 light_dir = light ? light->direction() : glm::normalize(Vec3(-0.3f, -1.0f, -0.4f));
  const Color light_color = light ? light->color() * light->intensity() : Color::black();
  const bool shadows = drawn && light && light->shadows() && shadow_.size() > 0;
  // The shadow map before the view's clear: llvmpipe clears each tile as the draws after the
  // clear reach it, while a clear flushed alone (by the switch to the shadow map's framebuffer)
  // is a pass of its own over every pixel of the view (0-4 ms of CPU less a frame, measured).
  if (shadows) {
    const double cpu0 = thread_cpu_ms();
    shadow_.render(shadow_focus(*camera), light_dir, env.shadow_radius);
    scene_.stats().shadow.cpu_ms += thread_cpu_ms() - cpu0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, world_fbo_);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(env.sky_horizon.r, env.sky_horizon.g, env.sky_horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  clear_covered(width, height);
  if (!drawn) return;

  const Mat4 view = camera->view_matrix();
  const Mat4 proj = camera->projection_matrix(static_cast<float>(width) / height);
  const Mat4 view_proj = proj * view;
  const Vec3 eye = camera->game_object().transform().position();
  std::vector<DrawItem>& items = items_;
  items.clear();
  scene_.collect(items, view_proj, MeshRenderer::kWorld, false, eye, true, quality.draw_distance);
  for (const DrawItem& it : items) (it.batch ? static_drawn_ : dynamic_drawn_)++;
  scene_.merge_dynamic(items, merged_);
  // What lies wholly outside the shadow map (the still town far down the street) is drawn by
  // the programs that look nothing up: it would find nothing there.
  for (DrawItem& it : items) it.unshadowed = !shadows || (it.batch && shadow_.outside(it.bounds));
  std::vector<DrawItem>& opaque = opaque_;
  std::vector<DrawItem>& blended = blended_;
  opaque.clear();
  blended.clear();
  for (const DrawItem& it : items) (it.material->transparent() ? blended : opaque).push_back(it);
  // Fewer texture and uniform changes when surfaces of one material follow each other, and
  // within a material near to far, so the depth test spares the shading of what is hidden; what
  // is drawn late (the ground) after the rest, which covers much of it.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->draw_late() != b.material->draw_late()) return b.material->draw_late();
    if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
    return a.nearest < b.nearest;
  });
  std::sort(blended.begin(), blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  const float shadow_strength = light ? light->shadow_strength() : 0.0f;
  const float shadow_texel = 1.0f / static_cast<float>(std::max(shadow_.texels(), 1));
  scene_.each_lit([&](GlShader& sh) {
    sh.set("u_view_proj", view_proj);
    sh.set("u_light_view_proj", shadow_.view_proj());
    sh.set("u_light_dir", light_dir);
    sh.set("u_light_color", rgb(light_color));
    sh.set("u_ambient_sky", rgb(env.ambient_sky));
    sh.set("u_ambient_ground", rgb(env.ambient_ground));
    sh.set("u_shadow_strength", shadow_strength);
    sh.set("u_shadow_texel", shadow_texel);
    sh.set("u_shadow_bias", ShadowPass::kBias / ShadowPass::kDepth);
    sh.set("u_use_shadow", shadows ? 1 : 0);
    sh.set("u_use_fog", env.fog ? 1 : 0);
    sh.set("u_camera_pos", eye);
    sh.set("u_fog_color", rgb(env.fog_color));
    sh.set("u_fog_range", Vec2(env.fog_start, 1.0f / std::max(env.fog_end - env.fog_start, 1.0f)));
    sh.set("u_texture", 0);
    sh.set("u_shadow_map", 1);
  });
  scene_.set_window_grid(env.window_grid ? &*env.window_grid : nullptr);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  scene_.draw_items(opaque, nullptr, flush_every_);
  sky_.draw(glm::inverse(view_proj), env, light_dir);
  if (!blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    scene_.draw_items(blended);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  particles_.draw(view, view_proj, quality.particle_share);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace engine
