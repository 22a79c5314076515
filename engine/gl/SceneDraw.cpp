#include "engine/gl/SceneDraw.h"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/gl/GlTextures.h"
#include "engine/gl/ShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WindowGrid.h"

namespace engine {

namespace {

// The lit programs' variants (engine/gl/shaders/lit.vert says what each does).
const char* kTextured = "#define TEXTURED 1\n";
const char* kWindowGrid = "#define WINDOW_GRID 1\n";
const char* kNoShadow = "#define NO_SHADOW 1\n";

std::string lit_source(const char* body, const std::string& defines) {
  return std::string("#version 300 es\n") + defines + body;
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

}  // namespace

Vec3 rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

std::array<Vec4, 6> frustum_planes(const Mat4& m) {
  const Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                           t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (Vec4& v : p) v /= glm::length(Vec3(v));
  return p;
}

bool box_visible(const std::array<Vec4, 6>& planes, const Aabb& b) {
  return in_view(planes, b) != InView::No;
}

void set_linear_clamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

SceneDraw::SceneDraw(GlTextures& textures)
    : textures_(textures),
      lit_("lit", lit_source(shaders::lit_vert, "").c_str(),
           lit_source(shaders::lit_frag, "").c_str()),
      lit_tex_("lit textured", lit_source(shaders::lit_vert, kTextured).c_str(),
               lit_source(shaders::lit_frag, kTextured).c_str()),
      lit_grid_("lit window grid", lit_source(shaders::lit_vert, kWindowGrid).c_str(),
                lit_source(shaders::lit_frag, kWindowGrid).c_str()),
      unshadowed_("lit unshadowed", lit_source(shaders::lit_vert, kNoShadow).c_str(),
                  lit_source(shaders::lit_frag, kNoShadow).c_str()),
      unshadowed_tex_("lit textured unshadowed",
                      lit_source(shaders::lit_vert, std::string(kTextured) + kNoShadow).c_str(),
                      lit_source(shaders::lit_frag, std::string(kTextured) + kNoShadow).c_str()),
      unshadowed_grid_(
          "lit window grid unshadowed",
          lit_source(shaders::lit_vert, std::string(kWindowGrid) + kNoShadow).c_str(),
          lit_source(shaders::lit_frag, std::string(kWindowGrid) + kNoShadow).c_str()) {}

void SceneDraw::release() {
  each_program([](GlShader& s) { s.release(); });
  meshes_.clear();
}

void SceneDraw::restore() {
  each_program([](GlShader& s) { s.restore(); });
  for (const std::shared_ptr<Mesh>& m : batcher_.meshes()) gpu_mesh(*m).pinned = true;
  if (!keep_batch_copies_) release_batch_copies();
}

void SceneDraw::begin_frame() {
  ++frame_;
  draw_calls_ = 0;
  triangles_ = 0;
  stats_ = {};
}

GlMesh& SceneDraw::gpu_mesh(const Mesh& mesh) {
  auto it = meshes_.find(mesh.id());
  if (it == meshes_.end()) {
    it = meshes_.emplace(mesh.id(), GlMesh(mesh)).first;
  } else if (it->second.revision != mesh.revision()) {
    it->second.upload(mesh);
  }
  it->second.last_used = frame_;
  return it->second;
}

const std::vector<MeshRenderer*>& SceneDraw::renderers() {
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

void SceneDraw::pin_batches() {
  // Each new batch is uploaded now (one kept from the last set is uploaded already). Its CPU copy
  // stays, the town's one copy on the CPU: a lost context's GPU copy can only be made again from
  // it (its sources gave theirs up when baked). A mesh the batcher no longer holds, not even for
  // a source hidden for now, is dead: freed before the new ones are uploaded.
  std::vector<std::uint64_t> pinned;
  for (const std::shared_ptr<Mesh>& m : batcher_.meshes()) pinned.push_back(m->id());
  for (const std::uint64_t id : pinned_meshes_)
    if (std::find(pinned.begin(), pinned.end(), id) == pinned.end()) meshes_.erase(id);
  for (const std::shared_ptr<Mesh>& m : batcher_.meshes()) gpu_mesh(*m).pinned = true;
  pinned_meshes_ = std::move(pinned);
  if (!keep_batch_copies_) release_batch_copies();
}

void SceneDraw::set_keep_batch_copies(bool keep) {
  keep_batch_copies_ = keep;
  if (!keep) release_batch_copies();
}

void SceneDraw::release_batch_copies() {
  // Only those already on the GPU: a batch made while the context was away keeps its copy
  // until restore() has uploaded it.
  for (const std::shared_ptr<Mesh>& m : batcher_.meshes())
    if (!m->cpu_copy_released() && meshes_.count(m->id())) m->release_cpu_copy();
}

void SceneDraw::purge_unused_meshes() {
  // A mesh nobody drew for ten seconds at 60 Hz is gone or hidden; it is re-uploaded if needed.
  if (frame_ % 60 != 0) return;
  std::erase_if(meshes_, [&](const auto& kv) {
    return !kv.second.pinned && kv.second.last_used + 600 < frame_;
  });
}

void SceneDraw::collect(std::vector<DrawItem>& out, const Mat4& view_proj, std::uint32_t layer,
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
bool SceneDraw::select_parts(DrawItem& it, const StaticBatcher::Batch& b, Visible&& visible) {
  // Drawing the out-of-view sources between two in view costs less than one more draw call
  // when they are few: a call costs llvmpipe as much as ~150 triangles, and a phone's driver
  // weighs calls more (bench/results/).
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

void SceneDraw::merge_dynamic(std::vector<DrawItem>& items, std::deque<Merged>& pool) {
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

void SceneDraw::apply_material(GlShader& shader, const Material& m) {
  shader.set("u_base_color", m.base_color());
  shader.set("u_unlit", m.unlit() ? 1 : 0);
  const Vec2 scale = m.texture_scale(), offset = m.texture_offset();
  shader.set("u_uv_transform", Vec4(scale, offset));
  if (!m.has_texture()) return;  // the untextured program samples nothing
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(m.texture()).id);
}

void SceneDraw::draw_items(const std::vector<DrawItem>& items, GlShader* depth, int flush_every) {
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

void SceneDraw::set_window_grid(const WindowGrid* g) {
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

}  // namespace engine
