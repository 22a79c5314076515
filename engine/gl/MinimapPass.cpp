#include "engine/gl/MinimapPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/ShadowPass.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// Metres: a static piece of the minimap layer wider than this is drawn live, not pictured.
constexpr float kMinimapLivePiece = 300.0f;

// Texels per side of a minimap layer `span` metres wide shown at the map's own pixels a metre:
// the picture is laid down at about one texel a pixel, so it needs no mip levels (building them
// stalled the first frame with the map by a few hundred ms under a software driver). Rounded
// up to 32 texels so a size that wobbles by a pixel does not redraw it.
int minimap_layer_texels(float span, const MinimapView& v, int most) {
  const float px_per_m = v.screen_rect.w / std::max(v.size, 1.0f);
  const int texels = static_cast<int>(std::ceil(span * px_per_m / 32.0f)) * 32;
  return std::clamp(texels, 256, std::max(256, most));
}

// Flat ribbons along the lines, facing up, with a disc at every point so corners have no notch.
Mesh line_mesh(const std::vector<MinimapView::Line>& lines) {
  Mesh m;
  constexpr int kSides = 10;
  for (const MinimapView::Line& line : lines) {
    const float half = line.width * 0.5f;
    const auto& pts = line.points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i], b = pts[i + 1];
      const Vec3 along{b.x - a.x, 0.0f, b.z - a.z};
      const float len = glm::length(along);
      if (len < 1e-3f) continue;
      const Vec3 side = Vec3(-along.z, 0.0f, along.x) / len * half;
      // Counter-clockwise seen from above, where the map looks from.
      m.add_quad(a - side, a + side, b + side, b - side, line.colour);
    }
    for (const Vec3& c : pts)
      for (int k = 0; k < kSides; ++k) {
        const float t0 = 6.2831853f * static_cast<float>(k) / kSides;
        const float t1 = 6.2831853f * static_cast<float>(k + 1) / kSides;
        m.add_triangle(c, c + Vec3(std::cos(t1), 0.0f, std::sin(t1)) * half,
                       c + Vec3(std::cos(t0), 0.0f, std::sin(t0)) * half, line.colour);
      }
  }
  return m;
}

}  // namespace

MinimapPass::MinimapPass(SceneDraw& scene, const ShadowPass& shadow)
    : scene_(scene), shadow_(shadow) {}

MinimapPass::~MinimapPass() {
  release_layer();
}

void MinimapPass::release() {
  release_layer();
  lines_.reset();
  lines_drawn_.clear();
  merged_.clear();
}

void MinimapPass::release_layer() {
  Layer& l = layer_;
  if (l.fbo) glDeleteFramebuffers(1, &l.fbo);
  if (l.color) glDeleteTextures(1, &l.color);
  l.fbo = l.color = 0;
  l.quad.reset();
}

void MinimapPass::set_lighting(const Mat4& view_proj) {
  const Environment env = RenderSettings::current();
  scene_.each_lit([&](GlShader& sh) {
    sh.set("u_view_proj", view_proj);
    sh.set("u_light_view_proj", Mat4(1.0f));
    // Light from straight above: the map reads by colour, not by the time of day.
    sh.set("u_light_dir", Vec3(0.25f, -1.0f, 0.15f) / glm::length(Vec3(0.25f, -1.0f, 0.15f)));
    sh.set("u_light_color", Vec3(0.55f));
    sh.set("u_ambient_sky", Vec3(0.55f));
    sh.set("u_ambient_ground", rgb(env.ambient_ground));
    sh.set("u_use_shadow", 0);
    sh.set("u_use_fog", 0);
    sh.set("u_texture", 0);
    sh.set("u_shadow_map", 1);
  });
  // Walls are edge-on from above: nothing of a window shows on the map.
  scene_.set_window_grid(nullptr);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());
}

void MinimapPass::update_layer(const MinimapView& v) {
  Layer& l = layer_;
  if (l.quad && l.rebuilds == scene_.batcher().rebuilds() && l.background == v.background &&
      l.size == minimap_layer_texels(l.span, v, layer_size_))
    return;
  l.rebuilds = scene_.batcher().rebuilds();
  l.background = v.background;
  std::vector<DrawItem> items;
  Aabb box;
  l.live.clear();
  for (const StaticBatcher::Batch& b : scene_.batcher().batches()) {
    if (!(b.layers & MeshRenderer::kMinimap)) continue;
    // A piece wider than the town (the ground around it) stays live: it is a few triangles,
    // and left out of the picture it leaves the picture's texels to the town.
    const Vec3 extent = b.bounds.max - b.bounds.min;
    if (std::max(extent.x, extent.z) > kMinimapLivePiece) {
      l.live.push_back(&b);
      continue;
    }
    box.expand(b.bounds);
    items.push_back({nullptr, &b, Mat4(1.0f), b.material.get(), 0.0f});
  }
  if (box.empty()) {
    l.quad.reset();
    return;
  }
  // A square over everything static.
  const Vec2 lo{box.min.x, box.min.z}, hi{box.max.x, box.max.z};
  const Vec2 mid = (lo + hi) * 0.5f;
  const float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f + 1.0f;
  l.span = half * 2.0f;
  const int size = minimap_layer_texels(l.span, v, layer_size_);
  if (!l.fbo || l.size != size) {
    release_layer();
    glGenTextures(1, &l.color);
    glBindTexture(GL_TEXTURE_2D, l.color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
    set_linear_clamped();
    glGenFramebuffers(1, &l.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, l.color, 0);
    l.size = size;
  }
  l.min = mid - Vec2(half);
  l.max = mid + Vec2(half);
  // The town is drawn at twice the layer's texels a side, a quarter at a time into a scratch
  // target of the layer's size, and each quarter halved into the layer by one textured quad:
  // with linear filtering each layer texel's sample falls on the corner of four scratch texels,
  // a 2x2 box filter, so thin lines and roof edges are averaged as a mip level would average
  // them. Quarters keep the scratch target as small as the layer; it goes at once.
  GLuint scratch = 0, scratch_fbo = 0, depth = 0;
  glGenTextures(1, &scratch);
  glBindTexture(GL_TEXTURE_2D, scratch);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
  set_linear_clamped();
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size, size);
  glGenFramebuffers(1, &scratch_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, scratch_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratch, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  auto free_scratch = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &scratch_fbo);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &scratch);
  };
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::once(LogLevel::Error, "GlRenderer:minimap",
              "GlRenderer: the minimap framebuffer is incomplete; the map shows no town");
    free_scratch();
    l.quad.reset();
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.material->transparent() < b.material->transparent();
  });
  // The ground quad: u runs east (+x), v north (-z), as the picture was drawn.
  Mesh quad;
  const float y = box.min.y;
  quad.add_quad({l.min.x, y, l.max.y}, {l.max.x, y, l.max.y}, {l.max.x, y, l.min.y},
                {l.min.x, y, l.min.y}, Color::white());
  l.quad = std::make_unique<GlMesh>(quad);
  // North (-z) up, from above every roof.
  const float altitude = std::max(300.0f, box.max.y + 50.0f);
  const Vec3 centre{mid.x, 0.0f, mid.y};
  const Mat4 view = glm::lookAt(centre + Vec3(0, altitude, 0), centre, Vec3(0, 0, -1));
  std::vector<DrawItem> quarter;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      // Quarter (i, j): i counts east, j north, in view x and y (and in u and v).
      const float x0 = -half + half * static_cast<float>(i);
      const float y0 = -half + half * static_cast<float>(j);
      const Mat4 view_proj =
          glm::ortho(x0, x0 + half, y0, y0 + half, 1.0f, altitude - box.min.y + 10.0f) * view;
      const auto planes = frustum_planes(view_proj);
      quarter.clear();
      for (const DrawItem& it : items)
        if (box_visible(planes, it.batch->bounds)) quarter.push_back(it);
      glBindFramebuffer(GL_FRAMEBUFFER, scratch_fbo);
      glViewport(0, 0, size, size);
      // See-through where nothing static is, so the live pieces under it show.
      glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      set_lighting(view_proj);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      // Coverage adds up in alpha, so the finished picture is laid over the live pieces as
      // drawn.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      scene_.draw_items(quarter);
      glDisable(GL_BLEND);
      glDisable(GL_DEPTH_TEST);
      // Halved into the layer's quarter: the quad seen by the same view, its uv moved so the
      // quarter's corner of the picture is the scratch texture's.
      glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
      glViewport(i * size / 2, j * size / 2, size / 2, size / 2);
      scene_.lit_textured().use();
      scene_.lit_textured().set("u_view_proj", view_proj);
      scene_.lit_textured().set("u_base_color", Color::white());
      scene_.lit_textured().set("u_unlit", 1);
      scene_.lit_textured().set("u_uv_transform",
                                Vec4(2.0f, 2.0f, -static_cast<float>(i), -static_cast<float>(j)));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, scratch);
      l.quad->draw();
    }
  free_scratch();
}

void MinimapPass::render(const MinimapView& v, int width, int height) {
  Engine* engine = Engine::current_or_null();
  if (!engine || v.screen_rect.w <= 0 || v.screen_rect.h <= 0) return;
  scene_.renderers();
  update_layer(v);
  const GLint x = static_cast<GLint>(std::lround(v.screen_rect.x));
  const GLint y = static_cast<GLint>(std::lround(height - v.screen_rect.y - v.screen_rect.h));
  const auto w = static_cast<GLsizei>(std::lround(v.screen_rect.w));
  const auto h = static_cast<GLsizei>(std::lround(v.screen_rect.h));
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float yaw = glm::radians(v.heading_degrees);
  const Vec3 heading{-std::sin(yaw), 0.0f, -std::cos(yaw)};
  const float altitude = 300.0f;  // metres above the centre: over every roof
  const Mat4 view = glm::lookAt(v.centre + Vec3(0, altitude, 0), v.centre, heading);
  const float hw = v.size * 0.5f, hh = hw * static_cast<float>(h) / static_cast<float>(w);
  const Mat4 view_proj = glm::ortho(-hw, hw, -hh, hh, 1.0f, altitude + 100.0f) * view;

  set_lighting(view_proj);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // 1. The static pieces too wide for the picture (the ground), then the town, drawn once: one
  //    textured quad over them.
  std::vector<DrawItem>& live = live_;
  live.clear();
  const auto planes = frustum_planes(view_proj);
  for (const StaticBatcher::Batch* b : layer_.live)
    if (box_visible(planes, b->bounds))
      live.push_back({nullptr, b, Mat4(1.0f), b->material.get(), 0.0f});
  scene_.draw_items(live);
  if (layer_.quad) {
    glDisable(GL_DEPTH_TEST);
    scene_.lit_textured().use();
    scene_.lit_textured().set("u_base_color", Color::white());
    scene_.lit_textured().set("u_unlit", 1);
    scene_.lit_textured().set("u_uv_transform", Vec4(1.0f, 1.0f, 0.0f, 0.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer_.color);
    layer_.quad->draw();
    ++scene_.draw_calls();
    scene_.triangles() += 2;
  }
  // 2. Overlays that belong to the map itself (a route line), over the town and under the
  //    moving things.
  if (!v.lines.empty()) {
    glDisable(GL_DEPTH_TEST);
    if (!lines_) lines_ = std::make_unique<GlMesh>();
    if (v.lines != lines_drawn_) {
      lines_->upload(line_mesh(v.lines));
      lines_drawn_ = v.lines;
    }
    // Vertex colours only: the untextured program.
    scene_.lit().use();
    scene_.lit().set("u_base_color", Color::white());
    scene_.lit().set("u_unlit", 1);
    lines_->draw();
    ++scene_.draw_calls();
  }
  // 3. The moving things: dynamic renderers of the minimap layer.
  std::vector<DrawItem>& items = items_;
  items.clear();
  scene_.collect(items, view_proj, MeshRenderer::kMinimap, false, v.centre, false);
  scene_.merge_dynamic(items, merged_);
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.material->transparent() < b.material->transparent();
  });
  glEnable(GL_DEPTH_TEST);
  scene_.draw_items(items);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glViewport(0, 0, width, height);
}

}  // namespace engine
