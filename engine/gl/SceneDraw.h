#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/FrameStats.h"
#include "engine/gl/GlMesh.h"
#include "engine/gl/GlShader.h"
#include "engine/render/Mesh.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

class GlTextures;
class Material;
class MeshRenderer;
struct WindowGrid;

// What every pass draws from: the scene's renderers (looked up once a frame), the static batches
// they are merged into, the meshes uploaded to the GPU, the lit programs, and the draw lists the
// passes build from them. Counts the frame's draw calls and triangles, and holds what each pass
// cost.
class SceneDraw {
 public:
  struct DrawItem {
    const MeshRenderer* renderer = nullptr;  // null for a static batch
    const StaticBatcher::Batch* batch = nullptr;
    Mat4 model{1.0f};
    const Material* material = nullptr;
    float distance = 0.0f;     // metres from the camera, for sorting see-through surfaces
    float nearest = 0.0f;      // metres from the camera to the closest point of the bounds
    Aabb bounds;               // world space
    GlMesh* merged = nullptr;  // set for moving renderers merged into one world-space mesh
    bool unshadowed = false;   // wholly outside the shadow map: drawn without looking it up
    // A batch drawn in part: these runs of `part_runs_` instead of all its ranges.
    bool in_part = false;
    std::uint32_t runs_first = 0, runs_count = 0;
    std::uint32_t triangles = 0;  // of those runs
  };
  // The moving renderers of one material merged into one world-space mesh each frame: a few
  // thousand vertices moved on the CPU cost far less than a draw call per wheel and limb.
  struct Merged {
    const Material* material = nullptr;
    bool alone = false;  // one see-through renderer, not shared by its material
    Mesh mesh;
    GlMesh gpu;
  };

  explicit SceneDraw(GlTextures& textures);
  SceneDraw(const SceneDraw&) = delete;
  SceneDraw& operator=(const SceneDraw&) = delete;

  // A new frame: counts and costs back to zero.
  void begin_frame();
  // Drops the meshes nobody drew for a while (every 60th frame).
  void purge_unused_meshes();

  // The scene's mesh renderers this frame, looked up once and shared by every pass; the static
  // batcher takes its set from the same list.
  const std::vector<MeshRenderer*>& renderers();
  const StaticBatcher& batcher() const { return batcher_; }

  // The renderers of `layer` in view of `view_proj` (and within `max_distance` metres of `eye`),
  // static batches first unless `with_static` is false, into `out`.
  void collect(std::vector<DrawItem>& out, const Mat4& view_proj, std::uint32_t layer,
               bool shadow_casters_only, const Vec3& eye, bool with_static = true,
               float max_distance = std::numeric_limits<float>::infinity());
  // Puts the moving renderers of `items` into world space, as the lit programs draw: the opaque
  // ones as one merged item per material, each see-through one as its own (it keeps its place
  // in the far-to-near order). Built in `pool`, kept between frames so its buffers are reused.
  void merge_dynamic(std::vector<DrawItem>& items, std::deque<Merged>& pool);
  // With `depth`, positions only (a shadow map); else each item lit with its material, by the
  // lit program of the material's kind.
  // `flush_every`: draw calls between glFlush calls (0: none).
  void draw_items(const std::vector<DrawItem>& items, GlShader* depth = nullptr,
                  int flush_every = 0);
  // Deletes the programs and every uploaded mesh (the context is lost or going); restore()
  // builds the programs again and uploads the static batches from their CPU copies, and the
  // moving things' meshes are uploaded again as they are drawn.
  void release();
  void restore();
  // Whether the static batches' meshes keep their CPU copies once uploaded (true unless told),
  // for restore(). Turned off, a batch's copy goes as soon as it is on the GPU.
  void set_keep_batch_copies(bool keep);

  // Forgets the runs of batches drawn in part (each world pass starts afresh).
  void clear_part_runs() { part_runs_.clear(); }

  // Vertex colours only, and with the material's texture.
  GlShader& lit() { return lit_; }
  GlShader& lit_textured() { return lit_tex_; }
  // Runs `f` on each lit program, in use: the frame's uniforms go to all of them.
  template <class F>
  void each_lit(F&& f) {
    each_program([&](GlShader& s) {
      s.use();
      f(s);
    });
  }
  // The window-grid programs' uniforms; null paints those walls plain.
  void set_window_grid(const WindowGrid* grid);

  // Draw calls and triangles since begin_frame(), all passes; the passes add to them.
  int& draw_calls() { return draw_calls_; }
  int draw_calls() const { return draw_calls_; }
  std::int64_t& triangles() { return triangles_; }
  FrameStats& stats() { return stats_; }
  const FrameStats& stats() const { return stats_; }

 private:
  template <class F>
  void each_program(F&& f) {
    for (GlShader* s :
         {&lit_, &lit_tex_, &lit_grid_, &unshadowed_, &unshadowed_tex_, &unshadowed_grid_})
      f(*s);
  }
  // The runs of a batch whose parts pass `visible`, into `part_runs_`; false when none does.
  // Whole batch or not, `it` says what is drawn.
  template <class Visible>
  bool select_parts(DrawItem& it, const StaticBatcher::Batch& b, Visible&& visible);
  GlMesh& gpu_mesh(const Mesh& mesh);
  void apply_material(GlShader& shader, const Material& m);
  // Uploads the static batches just rebuilt, and frees the meshes of the batches gone.
  void pin_batches();
  // Lets go of the CPU copies of the batches already uploaded.
  void release_batch_copies();

  GlTextures& textures_;
  // Vertex colours only; with the material's texture; vertex colours and window grids.
  GlShader lit_, lit_tex_, lit_grid_;
  // The same three without the shadow lookup (DrawItem::unshadowed).
  GlShader unshadowed_, unshadowed_tex_, unshadowed_grid_;
  StaticBatcher batcher_;
  std::unordered_map<std::uint64_t, GlMesh> meshes_;
  std::vector<std::uint64_t> pinned_meshes_;  // the current static batches' mesh ids
  bool keep_batch_copies_ = true;
  std::uint64_t frame_ = 0;
  std::vector<MeshRenderer*> renderers_;
  std::uint64_t renderers_frame_ = ~std::uint64_t{0};
  // The runs of batches drawn in part this pass (DrawItem::runs_first / runs_count).
  std::vector<StaticBatcher::IndexRange> part_runs_;
  int draw_calls_ = 0;
  std::int64_t triangles_ = 0;
  FrameStats stats_;
};

// The six planes of a view-projection (Gribb and Hartmann), normals pointing inwards.
std::array<Vec4, 6> frustum_planes(const Mat4& m);
// Whether any of `b` lies inside the inward-facing `planes`.
bool box_visible(const std::array<Vec4, 6>& planes, const Aabb& b);
Vec3 rgb(const Color& c);
// The bound 2D texture is sampled bilinearly, with no mip levels, and never wraps: render
// targets (the shadow maps, the minimap layer and its scratch) are read only inside their edges.
void set_linear_clamped();

}  // namespace engine
