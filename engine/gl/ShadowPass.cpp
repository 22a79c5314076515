#include "engine/gl/ShadowPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/gl/ShaderSources.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// How far along the light the focus may move from where the map's depth is measured before
// the map is drawn afresh. So what lies within 90 m of the focus along the light always casts:
// the town under the map's square, at the late-morning sun, lies within about 70 m.
constexpr float kShadowAnchorSlack = 110.0f;
constexpr float kShadowDepth = ShadowPass::kDepth;

}  // namespace

ShadowPass::ShadowPass(SceneDraw& scene, int size)
    : scene_(scene), depth_("depth", shaders::depth_vert, shaders::depth_frag), size_(size) {
  create(static_, size_);
  create(saved_.map, size_ / 2);
}

ShadowPass::~ShadowPass() {
  release(static_);
  release(saved_.map);
}

void ShadowPass::set_size(int size) {
  if (size == size_) return;
  release(static_);
  release(saved_.map);
  static_ = ShadowMap{};
  saved_ = Saved{};
  size_ = size;
  if (released_) return;  // made by restore()
  create(static_, size_);
  create(saved_.map, size_ / 2);
}

void ShadowPass::release() {
  release(static_);
  release(saved_.map);
  merged_.clear();
  depth_.release();
  saved_.valid = false;
  released_ = true;
}

void ShadowPass::restore() {
  release();
  released_ = false;
  depth_.restore();
  create(static_, size_);
  create(saved_.map, size_ / 2);
  redraw_ = static_.valid;
}

void ShadowPass::release(ShadowMap& m) {
  glDeleteFramebuffers(1, &m.fbo);
  glDeleteTextures(1, &m.tex);
  m.fbo = m.tex = 0;
}

void ShadowPass::create(ShadowMap& m, int size) {
  m.size = size;
  if (size <= 0) return;  // no shadows
  glGenTextures(1, &m.tex);
  glBindTexture(GL_TEXTURE_2D, m.tex);
  // 16-bit depth: a step is 6 mm of the light's 400 m, far below the lookup's bias (0.39 m),
  // and the maps take half the memory of 24-bit ones.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  set_linear_clamped();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.tex, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::error("GlRenderer: the shadow framebuffer is incomplete; drawing without shadows");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Mat4 ShadowPass::light_view(const Vec3& anchor, const Vec3& light_dir) {
  // Across the light, metres from the world's origin, so that where the square lies depends on
  // the focus alone; along it, from the anchor, at the middle of the depth covered.
  const Vec3 up = std::abs(light_dir.y) > 0.99f ? Vec3(0, 0, 1) : kUp;
  const Vec3 f = glm::normalize(light_dir);
  const Mat4 v = glm::lookAt(Vec3(0.0f), f, up);
  return glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, glm::dot(f, anchor) - kShadowDepth * 0.5f)) *
         v;
}

Mat4 ShadowPass::square(const Vec2& centre, float radius) {
  return glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                    1.0f, kShadowDepth);
}

void ShadowPass::draw_casters(const std::vector<DrawItem>& casters, const Mat4& view_proj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  // Both faces cast: single-sided roofs and thin signs would otherwise let light through.
  glDisable(GL_CULL_FACE);
  depth_.use();
  depth_.set("u_light_view_proj", view_proj);
  const int calls0 = scene_.draw_calls();
  const std::int64_t tris0 = scene_.triangles();
  scene_.draw_items(casters, &depth_);
  account(scene_.stats().shadow, scene_.draw_calls(), scene_.triangles(), calls0, tris0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void ShadowPass::copy_depth(const ShadowMap& from, int fx, int fy, const ShadowMap& to, int tx,
                            int ty, int w, int h) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
  glBlitFramebuffer(fx, fy, fx + w, fy + h, tx, ty, tx + w, ty + h, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::render(const Vec3& focus, const Vec3& light_dir, float radius) {
  // One map holds both the still town and the moving things, so a pixel looks it up once. The
  // town is drawn into it only when the map moves (in steps of an eighth of its radius, as the
  // truck drives), the light turns or the static batches change. The moving things are drawn
  // over it each frame inside the square of half the radius around the focus; the town's depth
  // under that square is saved first and put back the next frame.
  glDisable(GL_SCISSOR_TEST);
  ShadowMap& s = static_;
  // The square moves in steps of an eighth of the radius, a whole number of texels.
  const float texel = 2.0f * radius / static_cast<float>(s.size);
  const float step = texel * static_cast<float>(std::max(1, s.size / 16));
  // Its depth is measured from the anchor: a focus that has moved too far from it along the
  // light is drawn afresh around a new one (kShadowAnchorSlack).
  const bool same_light = s.valid && light_dir == s.light_dir && radius == s.radius &&
                          scene_.batcher().rebuilds() == s.rebuilds;
  const bool anchored =
      same_light && std::abs(glm::dot(focus - s.anchor, light_dir)) <= kShadowAnchorSlack;
  const Mat4 view = anchored ? s.view : light_view(focus, light_dir);
  const Vec2 centre = glm::round(Vec2(view * Vec4(focus, 1.0f)) / step) * step;
  const int dx = static_cast<int>(std::lround((centre.x - s.centre.x) / texel));
  const int dy = static_cast<int>(std::lround((centre.y - s.centre.y) / texel));
  if (!anchored || std::abs(dx) >= s.size / 2 || std::abs(dy) >= s.size / 2) {
    s.valid = true;
    s.light_dir = light_dir;
    s.radius = radius;
    s.rebuilds = scene_.batcher().rebuilds();
    s.anchor = focus;
    s.view = view;
    s.centre = centre;
    s.view_proj = square(centre, radius) * view;
    draw_still_whole();
  } else {
    if (redraw_) {
      // Made again empty: the still town drawn whole where the map stood, as it was there.
      draw_still_whole();
    } else if (saved_.valid) {
      copy_depth(saved_.map, 0, 0, s, saved_.x, saved_.y, saved_.w, saved_.h);
    }
    if (dx != 0 || dy != 0) {
      s.centre = centre;
      s.view_proj = square(centre, radius) * view;
      scroll(dx, dy);
    }
  }
  saved_.valid = false;
  redraw_ = false;
  // The moving things' square in the map's texels.
  const Vec4 f = s.view_proj * Vec4(focus, 1.0f);
  const int half = s.size / 4;
  const int cx = static_cast<int>(std::lround((f.x * 0.5f + 0.5f) * static_cast<float>(s.size)));
  const int cy = static_cast<int>(std::lround((f.y * 0.5f + 0.5f) * static_cast<float>(s.size)));
  const int x0 = std::clamp(cx - half, 0, s.size), x1 = std::clamp(cx + half, 0, s.size);
  const int y0 = std::clamp(cy - half, 0, s.size), y1 = std::clamp(cy + half, 0, s.size);
  if (x1 <= x0 || y1 <= y0 || saved_.map.size < std::max(x1 - x0, y1 - y0)) return;
  std::vector<DrawItem>& casters = casters_;
  casters.clear();
  // The moving things within that square, as the light sees them.
  scene_.collect(casters, square(Vec2(s.view * Vec4(focus, 1.0f)), radius * 0.5f) * s.view,
                 MeshRenderer::kWorld, true, Vec3(0.0f), false);
  if (casters.empty()) return;
  // Only the texels under the casters' bounds can change: those are saved (a truck's shadow is
  // a fraction of the square), one texel wider for the rounding.
  Vec2 lo{1e9f}, hi{-1e9f};
  for (const DrawItem& it : casters)
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner{(k & 1) ? it.bounds.max.x : it.bounds.min.x,
                        (k & 2) ? it.bounds.max.y : it.bounds.min.y,
                        (k & 4) ? it.bounds.max.z : it.bounds.min.z};
      const Vec2 t =
          (Vec2(s.view_proj * Vec4(corner, 1.0f)) * 0.5f + 0.5f) * static_cast<float>(s.size);
      lo = glm::min(lo, t);
      hi = glm::max(hi, t);
    }
  const int bx0 = std::max(x0, static_cast<int>(std::floor(lo.x)) - 1);
  const int by0 = std::max(y0, static_cast<int>(std::floor(lo.y)) - 1);
  const int bx1 = std::min(x1, static_cast<int>(std::ceil(hi.x)) + 1);
  const int by1 = std::min(y1, static_cast<int>(std::ceil(hi.y)) + 1);
  if (bx1 <= bx0 || by1 <= by0) return;
  saved_ = {saved_.map, bx0, by0, bx1 - bx0, by1 - by0, true};
  copy_depth(s, bx0, by0, saved_.map, 0, 0, saved_.w, saved_.h);
  scene_.merge_dynamic(casters, merged_);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glViewport(0, 0, s.size, s.size);
  glEnable(GL_SCISSOR_TEST);
  glScissor(bx0, by0, bx1 - bx0, by1 - by0);
  draw_casters(casters, s.view_proj);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::draw_still_whole() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_.fbo);
  glViewport(0, 0, static_.size, static_.size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  draw_still_casters(static_.view_proj);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::draw_still_casters(const Mat4& cull) {
  // casters_ is free here: the moving things are collected into it only after the still town.
  casters_.clear();
  scene_.collect(casters_, cull, MeshRenderer::kWorld, true, Vec3(0.0f), true);
  std::erase_if(casters_, [](const DrawItem& it) { return it.batch == nullptr; });
  draw_casters(casters_, static_.view_proj);
}

void ShadowPass::scroll(int dx, int dy) {
  // The texel (x, y) of the moved square holds what (x + dx, y + dy) of the old one did. The
  // overlap is moved through the half-size map in blocks of its size (a map cannot be copied
  // onto itself), in the order that reads each block before anything is written over it.
  ShadowMap& s = static_;
  const int n = s.size, block = saved_.map.size;
  const int x0 = std::max(0, -dx), x1 = std::min(n, n - dx);
  const int y0 = std::max(0, -dy), y1 = std::min(n, n - dy);
  const int blocks_x = (x1 - x0 + block - 1) / block, blocks_y = (y1 - y0 + block - 1) / block;
  for (int j = 0; j < blocks_y; ++j)
    for (int i = 0; i < blocks_x; ++i) {
      // Moving towards lower texels (dx > 0), the lowest block goes first; the other way, the
      // highest.
      const int bx = dx >= 0 ? x0 + i * block : x1 - (i + 1) * block;
      const int by = dy >= 0 ? y0 + j * block : y1 - (j + 1) * block;
      const int ax = std::max(bx, x0), ay = std::max(by, y0);
      const int w = std::min(bx + block, x1) - ax, h = std::min(by + block, y1) - ay;
      copy_depth(s, ax + dx, ay + dy, saved_.map, 0, 0, w, h);
      copy_depth(saved_.map, 0, 0, s, ax, ay, w, h);
    }
  saved_.valid = false;  // the half-size map was the scratch space
  // What came into the square: a band along each edge it moved towards.
  struct Band {
    int x, y, w, h;
  };
  std::vector<Band> bands;
  if (dx > 0) bands.push_back({n - dx, 0, dx, n});
  if (dx < 0) bands.push_back({0, 0, -dx, n});
  if (dy > 0) bands.push_back({x0, n - dy, x1 - x0, dy});
  if (dy < 0) bands.push_back({x0, 0, x1 - x0, -dy});
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glViewport(0, 0, s.size, s.size);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  const float texel = 2.0f * s.radius / static_cast<float>(n);
  for (const Band& b : bands) {
    glScissor(b.x, b.y, b.w, b.h);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the still pieces over the band, a texel wider for the filtering's reach.
    const Vec2 lo = s.centre - s.radius +
                    Vec2(static_cast<float>(b.x - 1), static_cast<float>(b.y - 1)) * texel;
    const Vec2 hi = lo + Vec2(static_cast<float>(b.w + 2), static_cast<float>(b.h + 2)) * texel;
    draw_still_casters(glm::ortho(lo.x, hi.x, lo.y, hi.y, 1.0f, kShadowDepth) * s.view);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowPass::outside(const Aabb& b) const {
  if (b.empty() || !static_.valid) return false;
  // The lookup point is pushed 6 cm out along the face's normal; 10 cm covers it.
  const Vec3 lo = b.min - Vec3(0.1f), hi = b.max + Vec3(0.1f);
  Vec3 mn{1e30f}, mx{-1e30f};
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
    const Vec3 t = Vec3(static_.view_proj * Vec4(corner, 1.0f)) * 0.5f + 0.5f;
    mn = glm::min(mn, t);
    mx = glm::max(mx, t);
  }
  // As the lookup has it: outside the map's square, or beyond its far plane, is lit.
  return mx.x <= 0.0f || mn.x >= 1.0f || mx.y <= 0.0f || mn.y >= 1.0f || mn.z >= 1.0f;
}

}  // namespace engine
