#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/ParticlePass.h"
#include "engine/gl/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// The lit shader's body; "#version 300 es" and the variant's defines go before it. TEXTURED
// samples the material's texture (most of the town is vertex-coloured and needs no lookup);
// WINDOW_GRID paints the windows of faces marked as window grids. Each is a program of its own
// because llvmpipe runs both sides of a branch that differs between pixels: the grid's work in
// the plain program cost every surface of the town about a sixth of the frame's shading.
const char* kTextured = "#define TEXTURED 1\n";
const char* kWindowGrid = "#define WINDOW_GRID 1\n";
// For what lies wholly outside the shadow map, where the lookup finds nothing (it is lit): the
// same picture without the four taps, which llvmpipe runs for every pixel of a face, looked up
// or not, nor the lookup point's interpolation.
const char* kNoShadow = "#define NO_SHADOW 1\n";
const char* kLitVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_normal;  // w: 1 on a window grid
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec4 u_uv_transform;  // scale xy, offset zw
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
#ifndef NO_SHADOW
out vec3 v_shadow;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef WINDOW_GRID
out vec3 v_grid;  // a window grid's uv, and 1 on one
#endif
void main() {
  vec4 world = vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = normalize(a_normal.xyz);
  v_color = a_color;
#ifdef TEXTURED
  v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
#endif
#ifdef WINDOW_GRID
  v_grid = vec3(a_uv, a_normal.w);
#endif
  // Pushing the lookup point out along the normal keeps lit faces free of shadow acne. The
  // light's projection is orthographic, so w is 1 and the map's coordinates need no divide.
#ifndef NO_SHADOW
  v_shadow = (u_light_view_proj * vec4(world.xyz + v_normal * 0.06, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = u_view_proj * world;
}
)";

const char* kLitFs = R"(
precision highp float;
precision highp sampler2DShadow;
uniform vec4 u_base_color;
uniform sampler2DShadow u_shadow_map;
uniform int u_unlit;
uniform int u_use_shadow;
uniform int u_use_fog;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
uniform float u_shadow_bias;  // of the map's depth range
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;  // start (metres), 1 / (end - start)
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
#ifndef NO_SHADOW
in vec3 v_shadow;
#endif
#ifdef TEXTURED
uniform sampler2D u_texture;
in vec2 v_uv;
#endif
#ifdef WINDOW_GRID
uniform int u_grid_on;
uniform vec3 u_grid_storey;   // storey height, the window's centre above its floor, 1 / height
uniform vec4 u_grid_window;   // the frame's half width and height, the pane's
uniform vec4 u_grid_sill;     // half width, bottom, top (from the window's centre), depth
uniform vec2 u_grid_offsets;  // how far the frame and the pane stand off the wall
uniform vec3 u_grid_frame;
uniform vec3 u_grid_panes[3];
in vec3 v_grid;
#endif
out vec4 o_color;
// Four taps of the shadow map (the still town and the moving things in one) around `p`, its
// texture coordinates and depth; 1 outside the map.
#ifndef NO_SHADOW
float lit_fraction(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= u_shadow_bias;
  float t = u_shadow_texel;
  float s = 0.0;
  s += texture(u_shadow_map, p + vec3(-0.5, -0.5, 0.0) * t);
  s += texture(u_shadow_map, p + vec3(0.5, -0.5, 0.0) * t);
  s += texture(u_shadow_map, p + vec3(-0.5, 0.5, 0.0) * t);
  s += texture(u_shadow_map, p + vec3(0.5, 0.5, 0.0) * t);
  return s * 0.25;
}
#endif
#ifdef WINDOW_GRID
// Paints the window of this storey of the column at this point of a window-grid wall: frame,
// pane or wall, or the sill in front of them where the ray from the eye meets it first (its
// front, its top seen from above or its underside from below, each with its own normal; its
// ends are open, so the wall shows through them, as it did when sills were geometry).
void window_grid(inout vec3 albedo, inout vec3 n) {
  float storey = floor(v_grid.y * u_grid_storey.z);
  vec2 p = vec2(v_grid.x, v_grid.y - storey * u_grid_storey.x - u_grid_storey.y);
  vec3 to_eye = u_camera_pos - v_world;
  // How far the eye's line of sight moves along the wall (x) and up (y) a metre out of it; a
  // wall seen from behind is culled, so the floor only spares a divide by zero.
  float out_m = max(dot(to_eye, n), 1e-3);
  vec2 e = vec2(dot(to_eye.xz, vec2(n.z, -n.x)), to_eye.y) / out_m;  // cross(up, n): u's way
  float half_w = u_grid_sill.x, bottom = u_grid_sill.y, top = u_grid_sill.z;
  // Where the line of sight leaves the sill's front plane. Frame and pane lie between that
  // and this point: where the whole stretch misses them, this is plain wall (most of it).
  vec2 f = p + e * u_grid_sill.w;
  vec2 lo = min(p, f), hi = max(p, f);
  float reach = max(half_w, u_grid_window.x);
  if (lo.x > reach || hi.x < -reach || lo.y > u_grid_window.y || hi.y < bottom) return;
  if (abs(f.x) <= half_w && f.y >= bottom && f.y <= top) {
    albedo = u_grid_frame;
    return;
  }
  float cross_at = f.y > top && p.y < top ? top : (f.y < bottom && p.y > bottom ? bottom : 0.0);
  if (cross_at != 0.0 && abs(p.x + e.x * (cross_at - p.y) / e.y) <= half_w) {
    albedo = u_grid_frame;
    n = vec3(0.0, cross_at == top ? 1.0 : -1.0, 0.0);
    return;
  }
  // The pane and the frame stand a few centimetres off the wall: seen along it, that shows.
  vec2 pane = abs(p + e * u_grid_offsets.y);
  vec2 frame = abs(p + e * u_grid_offsets.x);
  if (pane.x <= u_grid_window.z && pane.y <= u_grid_window.w) {
    // The storey's pane: two bits of the alpha byte, four storeys to a face.
    int code = (int(v_color.a * 255.0 + 0.5) >> (2 * (int(storey) & 3))) & 3;
    albedo = u_grid_panes[min(code, 2)];
  } else if (frame.x <= u_grid_window.x && frame.y <= u_grid_window.y) {
    albedo = u_grid_frame;
  }
}
#endif
void main() {
  vec4 albedo = v_color * u_base_color;
  vec3 n = normalize(v_normal);
#ifdef TEXTURED
  albedo *= texture(u_texture, v_uv);
#endif
#ifdef WINDOW_GRID
  if (v_grid.z > 0.5) {
    albedo.a = u_base_color.a;  // the vertex's alpha chose the panes
    if (u_grid_on != 0) {
      vec3 painted = v_color.rgb;
      window_grid(painted, n);
      albedo.rgb = painted * u_base_color.rgb;
    }
  }
#endif
  vec3 color = albedo.rgb;
  if (u_unlit == 0) {
    float sun = max(dot(n, -u_light_dir), 0.0);
    float shade = 1.0;
#ifndef NO_SHADOW
    if (u_use_shadow != 0 && sun > 0.0) shade = 1.0 - u_shadow_strength * (1.0 - lit_fraction(v_shadow));
#endif
    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    color = albedo.rgb * (ambient + u_light_color * sun * shade);
  }
  if (u_use_fog != 0) {
    float d = length(v_world - u_camera_pos);
    float f = clamp((d - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
    color = mix(color, u_fog_color, f * f * (3.0 - 2.0 * f));
  }
  o_color = vec4(color, albedo.a);
}
)";

std::string lit_source(const char* body, const std::string& defines) {
  return std::string("#version 300 es\n") + defines + body;
}

const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * u_model * vec4(a_position, 1.0); }
)";

const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle covering the screen at the far plane; the colour comes from the view ray. The ray
// (far point less near point of the pixel) is a linear function of the screen position for a
// perspective or an orthographic projection, so it is found at the three corners and
// interpolated exactly: the fragments only normalise it, with no matrix of their own.
const char* kSkyVs = R"(#version 300 es
uniform mat4 u_inv_view_proj;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_ray = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 300 es
precision highp float;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
in vec3 v_ray;
out vec4 o_color;
void main() {
  vec3 dir = normalize(v_ray);
  vec3 c;
  if (dir.y >= 0.0) c = mix(u_horizon, u_zenith, pow(dir.y, 0.55));
  else c = mix(u_horizon, u_ground, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, -u_sun_dir), 0.0);
  c += vec3(1.0, 0.95, 0.8) * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
  o_color = vec4(c, 1.0);
}
)";

// Metres of light travel the shadow map covers, half each side of the depth it is measured
// from; the lookup's bias, pushing the point looked up towards the light; and how far along the
// light the focus may move from where the map's depth is measured before the map is drawn
// afresh. So what lies within 90 m of the focus along the light always casts: the town under
// the map's square, at the late-morning sun, lies within about 70 m.
constexpr float kShadowDepth = 400.0f;
constexpr float kShadowBias = 0.39f;
constexpr float kShadowAnchorSlack = 110.0f;

// Metres: a static piece of the minimap layer wider than this is drawn live, not pictured.
constexpr float kMinimapLivePiece = 300.0f;

Vec3 rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// The six planes of a view-projection (Gribb and Hartmann), normals pointing inwards.
std::array<Vec4, 6> frustum_planes(const Mat4& m) {
  const Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                           t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (Vec4& v : p) v /= glm::length(Vec3(v));
  return p;
}

// Metres from `p` to the closest point of `b` (0 inside it).
float nearest(const Aabb& b, const Vec3& p) {
  return glm::length(p - glm::clamp(p, b.min, b.max));
}

enum class InView { No, Partly, Wholly };

// Where `b` lies against the inward-facing `planes`: each plane's test takes the box's corner
// furthest along its normal (all outside when that one is) and the nearest (partly when that
// one is outside).
InView in_view(const std::array<Vec4, 6>& planes, const Aabb& b) {
  if (b.empty()) return InView::No;
  InView result = InView::Wholly;
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    const Vec3 lo{n.x >= 0 ? b.min.x : b.max.x, n.y >= 0 ? b.min.y : b.max.y,
                  n.z >= 0 ? b.min.z : b.max.z};
    const Vec3 hi{n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                  n.z >= 0 ? b.max.z : b.min.z};
    if (glm::dot(n, hi) + p.w < 0.0f) return InView::No;
    if (glm::dot(n, lo) + p.w < 0.0f) result = InView::Partly;
  }
  return result;
}

bool box_visible(const std::array<Vec4, 6>& planes, const Aabb& b) {
  return in_view(planes, b) != InView::No;
}

// The bound 2D texture is sampled bilinearly, with no mip levels, and never wraps: render
// targets (the shadow maps, the minimap layer and its scratch) are read only inside their edges.
void set_linear_clamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Draw calls of the view between flushes under llvmpipe, which shades a scene only once it is
// flushed: its rasteriser threads then shade the first calls while the dispatch thread bins the
// next. A tiling GPU (most phones) would write its tiles out and read them back at each flush,
// so other drivers get none.
constexpr int kSoftwareFlushEvery = 6;

}  // namespace

GlRenderer::GlRenderer(int shadow_map_size)
    : lit_("lit", lit_source(kLitVs, "").c_str(), lit_source(kLitFs, "").c_str()),
      lit_tex_("lit textured", lit_source(kLitVs, kTextured).c_str(),
               lit_source(kLitFs, kTextured).c_str()),
      lit_grid_("lit window grid", lit_source(kLitVs, kWindowGrid).c_str(),
                lit_source(kLitFs, kWindowGrid).c_str()),
      unshadowed_("lit unshadowed", lit_source(kLitVs, kNoShadow).c_str(),
                  lit_source(kLitFs, kNoShadow).c_str()),
      unshadowed_tex_("lit textured unshadowed",
                      lit_source(kLitVs, std::string(kTextured) + kNoShadow).c_str(),
                      lit_source(kLitFs, std::string(kTextured) + kNoShadow).c_str()),
      unshadowed_grid_("lit window grid unshadowed",
                       lit_source(kLitVs, std::string(kWindowGrid) + kNoShadow).c_str(),
                       lit_source(kLitFs, std::string(kWindowGrid) + kNoShadow).c_str()),
      depth_("depth", kDepthVs, kDepthFs),
      sky_("sky", kSkyVs, kSkyFs),
      shadow_size_(shadow_map_size) {
  quality_.shadow_map_size = shadow_map_size;
  glGenVertexArrays(1, &empty_vao_);
  create_shadow_map(static_shadow_, shadow_size_);
  create_shadow_map(saved_.map, shadow_size_ / 2);
  ui_ = std::make_unique<UiRenderer>(textures_, draw_calls_);
  particles_ = std::make_unique<ParticlePass>();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && std::strstr(renderer, "llvmpipe")) flush_every_ = kSoftwareFlushEvery;
}

GlRenderer::~GlRenderer() {
  ui_.reset();
  release_minimap_layer();
  release_scene_target();
  meshes_.clear();
  for (ShadowMap* m : {&static_shadow_, &saved_.map}) {
    glDeleteFramebuffers(1, &m->fbo);
    glDeleteTextures(1, &m->tex);
  }
  glDeleteVertexArrays(1, &empty_vao_);
}

void GlRenderer::set_quality(const RenderQuality& q) {
  if (q.shadow_map_size != shadow_size_) {
    for (ShadowMap* m : {&static_shadow_, &saved_.map}) {
      glDeleteFramebuffers(1, &m->fbo);
      glDeleteTextures(1, &m->tex);
      *m = ShadowMap{};
    }
    saved_.valid = false;
    shadow_size_ = q.shadow_map_size;
    create_shadow_map(static_shadow_, shadow_size_);
    create_shadow_map(saved_.map, shadow_size_ / 2);
  }
  quality_ = q;
}

UiRenderer& GlRenderer::ui() {
  return *ui_;
}

void GlRenderer::begin_frame() {
  ++frame_;
  draw_calls_ = 0;
  triangles_ = 0;
  stats_ = {};
}

namespace {

// Adds what was submitted since `calls0`/`tris0` to `pass`.
void account(GlRenderer::PassStats& pass, int calls, std::int64_t tris, int calls0,
             std::int64_t tris0) {
  pass.draw_calls += calls - calls0;
  pass.triangles += tris - tris0;
}

// The calling thread's CPU time, ms (wall time where the platform has no thread clock).
double thread_cpu_ms() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
#else
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

}  // namespace

void GlRenderer::render_frame(int width, int height, UiSystem* ui,
                              const std::vector<MinimapView>& minimaps) {
  begin_frame();
  render_world(width, height);
  for (const MinimapView& m : minimaps) render_minimap(m, width, height);
  if (ui) render_ui(*ui, width, height);
  purge_unused_meshes();
}

GlMesh& GlRenderer::gpu_mesh(const Mesh& mesh) {
  auto it = meshes_.find(mesh.id());
  if (it == meshes_.end()) {
    it = meshes_.emplace(mesh.id(), GlMesh(mesh)).first;
  } else if (it->second.revision != mesh.revision()) {
    it->second.upload(mesh);
  }
  it->second.last_used = frame_;
  return it->second;
}

const std::vector<MeshRenderer*>& GlRenderer::renderers() {
  // One look-up of the scene's renderers a frame, shared by every pass; the static batcher
  // takes its set from the same list.
  if (renderers_frame_ != frame_) {
    renderers_frame_ = frame_;
    renderers_.clear();
    if (Engine* engine = Engine::current_or_null())
      for (MeshRenderer* r : engine->find_objects_of_type<MeshRenderer>()) renderers_.push_back(r);
    if (batcher_.update(renderers_)) pin_batches();
  }
  return renderers_;
}

void GlRenderer::pin_batches() {
  // Nothing reads a batch but its GPU copy: upload each new one now and let its CPU copy go (a
  // batch kept from the last set is uploaded already). A mesh the batcher no longer holds, not
  // even for a source hidden for now, is dead: freed before the new ones are uploaded.
  std::vector<std::uint64_t> pinned;
  for (const std::shared_ptr<Mesh>& m : batcher_.meshes()) pinned.push_back(m->id());
  for (const std::uint64_t id : pinned_meshes_)
    if (std::find(pinned.begin(), pinned.end(), id) == pinned.end()) meshes_.erase(id);
  for (const std::shared_ptr<Mesh>& m : batcher_.meshes()) {
    gpu_mesh(*m).pinned = true;
    m->release_cpu_copy();
  }
  pinned_meshes_ = std::move(pinned);
}

void GlRenderer::purge_unused_meshes() {
  // A mesh nobody drew for ten seconds at 60 Hz is gone or hidden; it is re-uploaded if needed.
  if (frame_ % 60 != 0) return;
  std::erase_if(meshes_, [&](const auto& kv) {
    return !kv.second.pinned && kv.second.last_used + 600 < frame_;
  });
}

void GlRenderer::collect(std::vector<DrawItem>& out, const Mat4& view_proj, std::uint32_t layer,
                         bool shadow_casters_only, const Vec3& eye, bool with_static,
                         float max_distance) {
  const auto planes = frustum_planes(view_proj);
  // Wholly beyond `max_distance` metres from the eye.
  auto too_far = [&](const Aabb& b) {
    return glm::length(b.center() - eye) - glm::length(b.max - b.min) * 0.5f > max_distance;
  };
  // Some of it beyond `max_distance`.
  auto partly_far = [&](const Aabb& b) {
    return glm::length(b.center() - eye) + glm::length(b.max - b.min) * 0.5f > max_distance;
  };
  for (const StaticBatcher::Batch& b : batcher_.batches()) {
    if (!with_static) break;
    if (!(b.layers & layer) || (shadow_casters_only && !b.cast_shadows)) continue;
    const InView seen = in_view(planes, b.bounds);
    if (seen == InView::No || too_far(b.bounds)) continue;
    DrawItem it{nullptr, &b, Mat4(1.0f), b.material.get(), 0.0f, 0.0f, b.bounds};
    // A batch at the edge of the view is drawn in part: the vertices of what is out of view
    // cost the driver as much as those in it.
    if ((seen == InView::Partly || partly_far(b.bounds)) &&
        !select_parts(it, b, [&](const Aabb& a) { return box_visible(planes, a) && !too_far(a); }))
      continue;
    it.distance = glm::length(it.bounds.center() - eye);
    it.nearest = nearest(it.bounds, eye);
    out.push_back(it);
  }
  for (MeshRenderer* r : renderers()) {
    if (r->is_static() || !r->visible() || !(r->layers() & layer)) continue;
    if (shadow_casters_only && !r->cast_shadows()) continue;
    const Mat4 model = r->game_object().transform().world_matrix();
    const Aabb bounds = r->mesh()->bounds().transformed(model);
    if (!box_visible(planes, bounds) || too_far(bounds)) continue;
    out.push_back({r, nullptr, model, r->material().get(), glm::length(bounds.center() - eye),
                   nearest(bounds, eye), bounds});
  }
}

template <class Visible>
bool GlRenderer::select_parts(DrawItem& it, const StaticBatcher::Batch& b, Visible&& visible) {
  // Drawing the out-of-view sources between two in view costs less than one more draw call
  // when they are few: ~15 us a call against ~0.1 us a triangle on llvmpipe, and a phone's
  // driver weighs calls more.
  constexpr std::uint32_t kBridge = 600;  // indices
  const std::size_t first = part_runs_.size();
  Aabb bounds;
  std::uint32_t indices = 0;
  // Whether the parts since the last run's end follow on from it in the mesh, with no hidden
  // source's indices between, and how many indices they hold.
  bool follows = false;
  std::uint32_t gap = 0, prev_end = 0;
  for (const StaticBatcher::Part& p : b.parts) {
    const bool contiguous = p.range.first == prev_end;
    prev_end = p.range.first + p.range.count;
    if (!visible(p.bounds)) {
      follows = follows && contiguous;
      gap += p.range.count;
      continue;
    }
    bounds.expand(p.bounds);
    indices += p.range.count;
    if (part_runs_.size() > first && follows && contiguous && gap <= kBridge) {
      part_runs_.back().count += gap + p.range.count;
      indices += gap;
    } else {
      part_runs_.push_back(p.range);
    }
    follows = true;
    gap = 0;
  }
  if (part_runs_.size() == first) return false;
  it.in_part = true;
  it.runs_first = static_cast<std::uint32_t>(first);
  it.runs_count = static_cast<std::uint32_t>(part_runs_.size() - first);
  it.triangles = indices / 3;
  it.bounds = bounds;
  return true;
}

void GlRenderer::merge_dynamic(std::vector<DrawItem>& items, std::deque<Merged>& pool) {
  // The pool keeps its meshes between frames (their buffers are reused), so it only grows: to
  // the number of materials and see-through things in view at once.
  std::size_t used = 0;
  auto take = [&](const Material* material, bool alone) -> Merged& {
    if (used == pool.size()) pool.emplace_back();
    Merged& m = pool[used++];
    m.material = material;
    m.alone = alone;
    m.mesh.clear();
    return m;
  };
  const std::size_t shared0 = used;
  // Near to far: a merged mesh is drawn in the order it was put together, so its nearer parts
  // (the truck's back, as the camera follows it) fail the farther ones' pixels at the depth test
  // before they are shaded. The truck was shaded 2.6 times a pixel, 1.75 now.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.nearest < b.nearest; });
  std::erase_if(items, [&](DrawItem& it) {
    if (!it.renderer) return false;
    if (it.material->transparent()) {
      // Drawn on its own, in its place in the far-to-near order.
      Merged& m = take(it.material, true);
      m.mesh.append(*it.renderer->mesh(), it.model);
      it.renderer = nullptr;
      it.merged = &m.gpu;
      return false;
    }
    auto m = std::find_if(pool.begin() + static_cast<std::ptrdiff_t>(shared0),
                          pool.begin() + static_cast<std::ptrdiff_t>(used),
                          [&](const Merged& x) { return !x.alone && x.material == it.material; });
    Merged& into =
        m == pool.begin() + static_cast<std::ptrdiff_t>(used) ? take(it.material, false) : *m;
    into.mesh.append(*it.renderer->mesh(), it.model);
    return true;
  });
  for (std::size_t i = 0; i < used; ++i) {
    Merged& m = pool[i];
    m.gpu.upload(m.mesh);
    // First of its material: it holds the truck, the nearest thing in view, which hides much
    // of the town behind it.
    if (!m.alone)
      items.push_back({nullptr, nullptr, Mat4(1.0f), m.material, 0.0f, 0.0f, Aabb{}, &m.gpu});
  }
}

void GlRenderer::apply_material(GlShader& shader, const Material& m) {
  shader.set("u_base_color", m.base_color());
  shader.set("u_unlit", m.unlit() ? 1 : 0);
  const Vec2 scale = m.texture_scale(), offset = m.texture_offset();
  shader.set("u_uv_transform", Vec4(scale, offset));
  if (!m.has_texture()) return;  // the untextured program samples nothing
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(m.texture()).id);
}

void GlRenderer::draw_items(const std::vector<DrawItem>& items, GlShader* depth, int flush_every) {
  const Material* current = nullptr;
  int unflushed0 = draw_calls_;
  GlShader* shader = depth;
  for (const DrawItem& it : items) {
    GlMesh& gpu =
        it.merged ? *it.merged : gpu_mesh(it.batch ? *it.batch->mesh : *it.renderer->mesh());
    if (!depth) {
      GlShader* want = it.material->has_texture() ? (it.unshadowed ? &unshadowed_tex_ : &lit_tex_)
                       : it.material->window_grid()
                           ? (it.unshadowed ? &unshadowed_grid_ : &lit_grid_)
                           : (it.unshadowed ? &unshadowed_ : &lit_);
      if (want != shader || it.material != current) {
        if (want != shader) want->use();
        shader = want;
        apply_material(*shader, *it.material);
        current = it.material;
      }
    }
    // The lit programs draw world-space meshes only (static batches, merged moving things).
    if (depth) shader->set("u_model", it.model);
    if (it.batch) {
      if (it.in_part) {
        for (std::uint32_t k = 0; k < it.runs_count; ++k) {
          const StaticBatcher::IndexRange& r = part_runs_[it.runs_first + k];
          gpu.draw(r.first, r.count);
        }
        draw_calls_ += static_cast<int>(it.runs_count);
        triangles_ += it.triangles;
      } else {
        // Only what its sources still shown were baked into.
        for (const StaticBatcher::IndexRange& r : it.batch->ranges) gpu.draw(r.first, r.count);
        draw_calls_ += static_cast<int>(it.batch->ranges.size());
        triangles_ += static_cast<std::int64_t>(it.batch->triangle_count());
      }
    } else {
      gpu.draw();
      ++draw_calls_;
      triangles_ += gpu.index_count() / 3;
    }
    if (flush_every > 0 && draw_calls_ - unflushed0 >= flush_every) {
      glFlush();
      unflushed0 = draw_calls_;
    }
  }
}

Vec3 GlRenderer::shadow_focus(const Camera& camera) const {
  if (shadow_focus_) return *shadow_focus_;
  if (Engine* engine = Engine::current_or_null())
    if (GameObject* player = engine->find_with_tag("Player")) return player->transform().position();
  const Transform& t = camera.game_object().transform();
  return t.position() + t.forward() * 20.0f;
}

void GlRenderer::create_shadow_map(ShadowMap& m, int size) {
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

Mat4 GlRenderer::shadow_light_view(const Vec3& anchor, const Vec3& light_dir) {
  // Across the light, metres from the world's origin, so that where the square lies depends on
  // the focus alone; along it, from the anchor, at the middle of the depth covered.
  const Vec3 up = std::abs(light_dir.y) > 0.99f ? Vec3(0, 0, 1) : kUp;
  const Vec3 f = glm::normalize(light_dir);
  const Mat4 v = glm::lookAt(Vec3(0.0f), f, up);
  return glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, glm::dot(f, anchor) - kShadowDepth * 0.5f)) *
         v;
}

Mat4 GlRenderer::shadow_square(const Vec2& centre, float radius) {
  return glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                    1.0f, kShadowDepth);
}

void GlRenderer::draw_shadow_casters(const std::vector<DrawItem>& casters, const Mat4& view_proj) {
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
  const int calls0 = draw_calls_;
  const std::int64_t tris0 = triangles_;
  draw_items(casters, &depth_);
  account(stats_.shadow, draw_calls_, triangles_, calls0, tris0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::copy_depth(const ShadowMap& from, int fx, int fy, const ShadowMap& to, int tx,
                            int ty, int w, int h) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
  glBlitFramebuffer(fx, fy, fx + w, fy + h, tx, ty, tx + w, ty + h, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::render_shadow_map(const Vec3& focus, const Vec3& light_dir, float radius) {
  // One map holds both the still town and the moving things, so a pixel looks it up once. The
  // town is drawn into it only when the map moves (in steps of an eighth of its radius, as the
  // truck drives), the light turns or the static batches change. The moving things are drawn
  // over it each frame inside the square of half the radius around the focus; the town's depth
  // under that square is saved first and put back the next frame.
  glDisable(GL_SCISSOR_TEST);
  ShadowMap& s = static_shadow_;
  // The square moves in steps of an eighth of the radius, a whole number of texels.
  const float texel = 2.0f * radius / static_cast<float>(s.size);
  const float step = texel * static_cast<float>(std::max(1, s.size / 16));
  // Its depth is measured from the anchor: a focus that has moved too far from it along the
  // light is drawn afresh around a new one (kShadowAnchorSlack).
  const bool same_light = s.valid && light_dir == s.light_dir && radius == s.radius &&
                          batcher_.rebuilds() == s.rebuilds;
  const bool anchored =
      same_light && std::abs(glm::dot(focus - s.anchor, light_dir)) <= kShadowAnchorSlack;
  const Mat4 view = anchored ? s.view : shadow_light_view(focus, light_dir);
  const Vec2 centre = glm::round(Vec2(view * Vec4(focus, 1.0f)) / step) * step;
  const int dx = static_cast<int>(std::lround((centre.x - s.centre.x) / texel));
  const int dy = static_cast<int>(std::lround((centre.y - s.centre.y) / texel));
  if (!anchored || std::abs(dx) >= s.size / 2 || std::abs(dy) >= s.size / 2) {
    s.valid = true;
    s.light_dir = light_dir;
    s.radius = radius;
    s.rebuilds = batcher_.rebuilds();
    s.anchor = focus;
    s.view = view;
    s.centre = centre;
    s.view_proj = shadow_square(centre, radius) * view;
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glViewport(0, 0, s.size, s.size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_still_casters(s.view_proj);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    saved_.valid = false;  // what it saved is gone with the old picture
  } else {
    if (saved_.valid) copy_depth(saved_.map, 0, 0, s, saved_.x, saved_.y, saved_.w, saved_.h);
    if (dx != 0 || dy != 0) {
      s.centre = centre;
      s.view_proj = shadow_square(centre, radius) * view;
      scroll_shadow_map(dx, dy);
    }
  }
  saved_.valid = false;
  // The moving things' square in the map's texels.
  const Vec4 f = s.view_proj * Vec4(focus, 1.0f);
  const int half = s.size / 4;
  const int cx = static_cast<int>(std::lround((f.x * 0.5f + 0.5f) * static_cast<float>(s.size)));
  const int cy = static_cast<int>(std::lround((f.y * 0.5f + 0.5f) * static_cast<float>(s.size)));
  const int x0 = std::clamp(cx - half, 0, s.size), x1 = std::clamp(cx + half, 0, s.size);
  const int y0 = std::clamp(cy - half, 0, s.size), y1 = std::clamp(cy + half, 0, s.size);
  if (x1 <= x0 || y1 <= y0 || saved_.map.size < std::max(x1 - x0, y1 - y0)) return;
  std::vector<DrawItem>& casters = scratch_[0];
  casters.clear();
  // The moving things within that square, as the light sees them.
  collect(casters, shadow_square(Vec2(s.view * Vec4(focus, 1.0f)), radius * 0.5f) * s.view,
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
  merge_dynamic(casters, merged_shadow_);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glViewport(0, 0, s.size, s.size);
  glEnable(GL_SCISSOR_TEST);
  glScissor(bx0, by0, bx1 - bx0, by1 - by0);
  draw_shadow_casters(casters, s.view_proj);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::draw_still_casters(const Mat4& cull) {
  std::vector<DrawItem> casters;
  collect(casters, cull, MeshRenderer::kWorld, true, Vec3(0.0f), true);
  std::erase_if(casters, [](const DrawItem& it) { return it.batch == nullptr; });
  draw_shadow_casters(casters, static_shadow_.view_proj);
}

void GlRenderer::scroll_shadow_map(int dx, int dy) {
  // The texel (x, y) of the moved square holds what (x + dx, y + dy) of the old one did. The
  // overlap is moved through the half-size map in blocks of its size (a map cannot be copied
  // onto itself), in the order that reads each block before anything is written over it.
  ShadowMap& s = static_shadow_;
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

bool GlRenderer::outside_shadow_map(const Aabb& b) const {
  if (b.empty() || !static_shadow_.valid) return false;
  // The lookup point is pushed 6 cm out along the face's normal; 10 cm covers it.
  const Vec3 lo = b.min - Vec3(0.1f), hi = b.max + Vec3(0.1f);
  Vec3 mn{1e30f}, mx{-1e30f};
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
    const Vec3 t = Vec3(static_shadow_.view_proj * Vec4(corner, 1.0f)) * 0.5f + 0.5f;
    mn = glm::min(mn, t);
    mx = glm::max(mx, t);
  }
  // As the lookup has it: outside the map's square, or beyond its far plane, is lit.
  return mx.x <= 0.0f || mn.x >= 1.0f || mx.y <= 0.0f || mn.y >= 1.0f || mn.z >= 1.0f;
}

void GlRenderer::draw_sky(const Mat4& inv_view_proj, const Environment& env, const Vec3& sun_dir) {
  // After the opaque surfaces, on the far plane: only the pixels nothing covered are shaded.
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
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
  ++draw_calls_;
  ++triangles_;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlRenderer::render_world(int width, int height) {
  const int calls0 = draw_calls_;
  const std::int64_t tris0 = triangles_;
  const int shadow_calls0 = stats_.shadow.draw_calls;
  const std::int64_t shadow_tris0 = stats_.shadow.triangles;
  const double shadow_cpu0 = stats_.shadow.cpu_ms;
  const double cpu0 = thread_cpu_ms();
  const float k = std::clamp(quality_.resolution_scale, 0.25f, 1.0f);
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
      render_world_pass(w, h);
      world_fbo_ = 0;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      render_world_pass(width, height);
    }
  } else {
    render_world_pass(width, height);
  }
  // The world pass's own share: all it submitted less its shadow map.
  account(stats_.world, draw_calls_, triangles_, calls0, tris0);
  stats_.world.draw_calls -= stats_.shadow.draw_calls - shadow_calls0;
  stats_.world.triangles -= stats_.shadow.triangles - shadow_tris0;
  stats_.world.cpu_ms += thread_cpu_ms() - cpu0 - (stats_.shadow.cpu_ms - shadow_cpu0);
}

void GlRenderer::render_world_pass(int width, int height) {
  static_drawn_ = dynamic_drawn_ = 0;
  part_runs_.clear();  // the shadow and world passes' batches, drawn before this returns
  renderers();
  Environment env = RenderSettings::current();
  // The fog closes before the draw distance, so the cut is never seen.
  if (quality_.draw_distance < env.fog_end) {
    env.fog = true;
    env.fog_end = quality_.draw_distance;
    env.fog_start = std::min(env.fog_start, env.fog_end * 0.5f);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, world_fbo_);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(env.sky_horizon.r, env.sky_horizon.g, env.sky_horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Camera* camera = Camera::active();
  Engine* engine = Engine::current_or_null();
  if (!camera || !engine || width <= 0 || height <= 0) return;

  const Light* light = Light::main();
  const Vec3 light_dir = light ? light->direction() : glm::normalize(Vec3(-0.3f, -1.0f, -0.4f));
  const Color light_color = light ? light->color() * light->intensity() : Color::black();
  const bool shadows = light && light->shadows() && shadow_size_ > 0;

  if (shadows) {
    const double cpu0 = thread_cpu_ms();
    render_shadow_map(shadow_focus(*camera), light_dir, env.shadow_radius);
    stats_.shadow.cpu_ms += thread_cpu_ms() - cpu0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, world_fbo_);
  glViewport(0, 0, width, height);

  const Mat4 view = camera->view_matrix();
  const Mat4 proj = camera->projection_matrix(static_cast<float>(width) / height);
  const Mat4 view_proj = proj * view;
  const Vec3 eye = camera->game_object().transform().position();
  std::vector<DrawItem>& items = scratch_[0];
  items.clear();
  collect(items, view_proj, MeshRenderer::kWorld, false, eye, true, quality_.draw_distance);
  for (const DrawItem& it : items) (it.batch ? static_drawn_ : dynamic_drawn_)++;
  merge_dynamic(items, merged_world_);
  // What lies wholly outside the shadow map (the still town far down the street) is drawn by
  // the programs that look nothing up: it would find nothing there.
  for (DrawItem& it : items)
    it.unshadowed = !shadows || (it.batch && outside_shadow_map(it.bounds));
  std::vector<DrawItem>& opaque = scratch_[1];
  std::vector<DrawItem>& blended = scratch_[2];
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
  const float shadow_texel = 1.0f / static_cast<float>(std::max(static_shadow_.size, 1));
  each_lit([&](GlShader& sh) {
    sh.set("u_view_proj", view_proj);
    sh.set("u_light_view_proj", static_shadow_.view_proj);
    sh.set("u_light_dir", light_dir);
    sh.set("u_light_color", rgb(light_color));
    sh.set("u_ambient_sky", rgb(env.ambient_sky));
    sh.set("u_ambient_ground", rgb(env.ambient_ground));
    sh.set("u_shadow_strength", shadow_strength);
    sh.set("u_shadow_texel", shadow_texel);
    sh.set("u_shadow_bias", kShadowBias / kShadowDepth);
    sh.set("u_use_shadow", shadows ? 1 : 0);
    sh.set("u_use_fog", env.fog ? 1 : 0);
    sh.set("u_camera_pos", eye);
    sh.set("u_fog_color", rgb(env.fog_color));
    sh.set("u_fog_range", Vec2(env.fog_start, 1.0f / std::max(env.fog_end - env.fog_start, 1.0f)));
    sh.set("u_texture", 0);
    sh.set("u_shadow_map", 1);
  });
  set_window_grid(env.window_grid ? &*env.window_grid : nullptr);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, static_shadow_.tex);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  draw_items(opaque, nullptr, flush_every_);
  draw_sky(glm::inverse(view_proj), env, light_dir);
  if (!blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_items(blended);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  particles_->draw(view, view_proj, quality_.particle_share, draw_calls_, triangles_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

void GlRenderer::render_minimap(const MinimapView& v, int width, int height) {
  const int calls0 = draw_calls_;
  const std::int64_t tris0 = triangles_;
  const double cpu0 = thread_cpu_ms();
  render_minimap_pass(v, width, height);
  account(stats_.minimap, draw_calls_, triangles_, calls0, tris0);
  stats_.minimap.cpu_ms += thread_cpu_ms() - cpu0;
}

void GlRenderer::release_scene_target() {
  SceneTarget& t = scene_target_;
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = SceneTarget{};
}

void GlRenderer::release_minimap_layer() {
  MinimapLayer& l = minimap_layer_;
  if (l.fbo) glDeleteFramebuffers(1, &l.fbo);
  if (l.color) glDeleteTextures(1, &l.color);
  l.fbo = l.color = 0;
  l.quad.reset();
}

void GlRenderer::set_window_grid(const WindowGrid* g) {
  for (GlShader* sh : {&lit_grid_, &unshadowed_grid_}) {
    sh->use();
    sh->set("u_grid_on", g ? 1 : 0);
    if (!g) continue;
    sh->set("u_grid_storey",
            Vec3(g->storey_height, g->window_centre, 1.0f / std::max(g->storey_height, 1e-3f)));
    sh->set("u_grid_window", Vec4(g->frame_half, g->pane_half));
    sh->set("u_grid_sill", Vec4(g->sill_half_width, g->sill_bottom, g->sill_top, g->sill_depth));
    sh->set("u_grid_offsets", Vec2(g->frame_offset, g->pane_offset));
    sh->set("u_grid_frame", rgb(g->frame));
    const Vec3 panes[3] = {rgb(g->panes[0]), rgb(g->panes[1]), rgb(g->panes[2])};
    glUniform3fv(sh->location("u_grid_panes"), 3, &panes[0].x);
  }
}

void GlRenderer::set_minimap_lighting(const Mat4& view_proj) {
  const Environment env = RenderSettings::current();
  each_lit([&](GlShader& sh) {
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
  set_window_grid(nullptr);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, static_shadow_.tex);
}

namespace {

// Texels per side of a minimap layer `span` metres wide shown at the map's own pixels a metre:
// the picture is laid down at about one texel a pixel, so it needs no mip levels (building them
// stalled the first frame with the map by a few hundred ms under a software driver). Rounded
// up to 32 texels so a size that wobbles by a pixel does not redraw it.
int minimap_layer_texels(float span, const MinimapView& v, int most) {
  const float px_per_m = v.screen_rect.w / std::max(v.size, 1.0f);
  const int texels = static_cast<int>(std::ceil(span * px_per_m / 32.0f)) * 32;
  return std::clamp(texels, 256, std::max(256, most));
}

}  // namespace

void GlRenderer::update_minimap_layer(const MinimapView& v) {
  MinimapLayer& l = minimap_layer_;
  if (l.quad && l.rebuilds == batcher_.rebuilds() && l.background == v.background &&
      l.size == minimap_layer_texels(l.span, v, minimap_layer_size_))
    return;
  l.rebuilds = batcher_.rebuilds();
  l.background = v.background;
  std::vector<DrawItem> items;
  Aabb box;
  l.live.clear();
  for (const StaticBatcher::Batch& b : batcher_.batches()) {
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
  const int size = minimap_layer_texels(l.span, v, minimap_layer_size_);
  if (!l.fbo || l.size != size) {
    release_minimap_layer();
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
      set_minimap_lighting(view_proj);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      // Coverage adds up in alpha, so the finished picture is laid over the live pieces as
      // drawn.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      draw_items(quarter);
      glDisable(GL_BLEND);
      glDisable(GL_DEPTH_TEST);
      // Halved into the layer's quarter: the quad seen by the same view, its uv moved so the
      // quarter's corner of the picture is the scratch texture's.
      glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
      glViewport(i * size / 2, j * size / 2, size / 2, size / 2);
      lit_tex_.use();
      lit_tex_.set("u_view_proj", view_proj);
      lit_tex_.set("u_base_color", Color::white());
      lit_tex_.set("u_unlit", 1);
      lit_tex_.set("u_uv_transform",
                   Vec4(2.0f, 2.0f, -static_cast<float>(i), -static_cast<float>(j)));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, scratch);
      l.quad->draw();
    }
  free_scratch();
}

namespace {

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

void GlRenderer::render_minimap_pass(const MinimapView& v, int width, int height) {
  Engine* engine = Engine::current_or_null();
  if (!engine || v.screen_rect.w <= 0 || v.screen_rect.h <= 0) return;
  renderers();
  update_minimap_layer(v);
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

  set_minimap_lighting(view_proj);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // 1. The static pieces too wide for the picture (the ground), then the town, drawn once: one
  //    textured quad over them.
  std::vector<DrawItem>& live = scratch_[0];
  live.clear();
  const auto planes = frustum_planes(view_proj);
  for (const StaticBatcher::Batch* b : minimap_layer_.live)
    if (box_visible(planes, b->bounds))
      live.push_back({nullptr, b, Mat4(1.0f), b->material.get(), 0.0f});
  draw_items(live);
  if (minimap_layer_.quad) {
    glDisable(GL_DEPTH_TEST);
    lit_tex_.use();
    lit_tex_.set("u_base_color", Color::white());
    lit_tex_.set("u_unlit", 1);
    lit_tex_.set("u_uv_transform", Vec4(1.0f, 1.0f, 0.0f, 0.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, minimap_layer_.color);
    minimap_layer_.quad->draw();
    ++draw_calls_;
    triangles_ += 2;
  }
  // 2. Overlays that belong to the map itself (a route line), over the town and under the
  //    moving things.
  if (!v.lines.empty()) {
    glDisable(GL_DEPTH_TEST);
    if (!minimap_lines_) minimap_lines_ = std::make_unique<GlMesh>();
    if (v.lines != minimap_lines_drawn_) {
      minimap_lines_->upload(line_mesh(v.lines));
      minimap_lines_drawn_ = v.lines;
    }
    // Vertex colours only: the untextured program.
    lit_.use();
    lit_.set("u_base_color", Color::white());
    lit_.set("u_unlit", 1);
    minimap_lines_->draw();
    ++draw_calls_;
  }
  // 3. The moving things: dynamic renderers of the minimap layer.
  std::vector<DrawItem>& items = scratch_[1];
  items.clear();
  collect(items, view_proj, MeshRenderer::kMinimap, false, v.centre, false);
  merge_dynamic(items, merged_minimap_);
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.material->transparent() < b.material->transparent();
  });
  glEnable(GL_DEPTH_TEST);
  draw_items(items);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glViewport(0, 0, width, height);
}

void GlRenderer::render_ui(UiSystem& ui, int width, int height) {
  const int calls0 = draw_calls_;
  const double cpu0 = thread_cpu_ms();
  ui_->draw(ui, width, height);
  stats_.ui.draw_calls += draw_calls_ - calls0;
  stats_.ui.cpu_ms += thread_cpu_ms() - cpu0;
}

std::vector<std::uint8_t> GlRenderer::read_pixels(int x, int y, int w, int h,
                                                  int framebuffer_height) const {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
  if (w <= 0 || h <= 0) return px;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> bottom_up(px.size());
  glReadPixels(x, framebuffer_height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int r = 0; r < h; ++r)
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>((h - 1 - r) * row), row,
                px.begin() + static_cast<std::ptrdiff_t>(r * row));
  return px;
}

}  // namespace engine
