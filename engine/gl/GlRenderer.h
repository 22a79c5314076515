#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlMesh.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/GlTextures.h"
#include "engine/gl/MinimapView.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

class Camera;
class Material;
class ParticlePass;
class MeshRenderer;
class UiRenderer;
class UiSystem;

// Draws the current engine's world on OpenGL ES 3.0 (the same code runs on WebGL2): the sky,
// every visible MeshRenderer from Camera::active() lit by Light::main() with one shadow map
// around a focus point, hemisphere ambient and distance fog; then minimap views and the widget
// tree on top. Static renderers are merged into chunks by StaticBatcher, so a frame costs a few
// dozen draw calls; draw_calls() counts them. Needs a current GL context for its whole life.
class GlRenderer {
 public:
  // What one pass of the last frame cost: draw calls and triangles submitted, and the calling
  // thread's CPU time inside the pass, ms: a software driver shades the vertices and bins the
  // triangles inside the calls, so this is most of the pass's cost. The world's excludes its
  // shadow map's.
  struct PassStats {
    int draw_calls = 0;
    std::int64_t triangles = 0;
    double cpu_ms = 0.0;
  };
  struct FrameStats {
    PassStats shadow, world, minimap, ui;
  };

  // Side of the square shadow map in texels.
  explicit GlRenderer(int shadow_map_size = 2048);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The whole frame into the default framebuffer of `width` x `height` pixels: world, then
  // each minimap, then `ui` when given. Resets the draw-call count first.
  void render_frame(int width, int height, UiSystem* ui = nullptr,
                    const std::vector<MinimapView>& minimaps = {});
  // The passes one by one, for callers that put their own drawing in between.
  void begin_frame();
  void render_world(int width, int height);
  void render_minimap(const MinimapView& view, int width, int height);
  void render_ui(UiSystem& ui, int width, int height);

  // Draw calls issued since begin_frame() (the last frame, once render_frame returned).
  int draw_calls() const { return draw_calls_; }
  // The last frame's cost pass by pass (filled as the passes run, reset by begin_frame()).
  const FrameStats& frame_stats() const { return stats_; }
  // Static chunks and dynamic renderers drawn by the main view last frame (after culling).
  int static_batches_drawn() const { return static_drawn_; }
  int dynamic_drawn() const { return dynamic_drawn_; }
  const StaticBatcher& static_batcher() const { return batcher_; }

  // The shadow map's resolution and the draw distance (recreates the shadow maps when their
  // size changes).
  void set_quality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }

  // Where the shadow map is centred. Unset: the object tagged "Player", else a point ahead of
  // the camera.
  void set_shadow_focus(std::optional<Vec3> focus) { shadow_focus_ = focus; }

  GlTextures& textures() { return textures_; }
  UiRenderer& ui();

  // RGBA8 pixels of the default framebuffer, top row first; (x, y) is the top-left corner of
  // the block in a framebuffer `framebuffer_height` pixels tall.
  std::vector<std::uint8_t> read_pixels(int x, int y, int width, int height,
                                        int framebuffer_height) const;

  // The counter every pass adds to; the UI renderer shares it.
  int& draw_call_counter() { return draw_calls_; }

 private:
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
  // Puts the moving renderers of `items` into world space, as the lit programs draw: the opaque
  // ones as one merged item per material, each see-through one as its own (it keeps its place
  // in the far-to-near order). Built in `pool`, kept between frames so its buffers are reused.
  void merge_dynamic(std::vector<DrawItem>& items, std::deque<Merged>& pool);

  // The runs of a batch whose parts pass `visible`, into `part_runs_`; false when none does.
  // Whole batch or not, `it` says what is drawn.
  template <class Visible>
  bool select_parts(DrawItem& it, const StaticBatcher::Batch& b, Visible&& visible);
  void collect(std::vector<DrawItem>& out, const Mat4& view_proj, std::uint32_t layer,
               bool shadow_casters_only, const Vec3& eye, bool with_static = true,
               float max_distance = std::numeric_limits<float>::infinity());
  GlMesh& gpu_mesh(const Mesh& mesh);
  const std::vector<MeshRenderer*>& renderers();
  // With `depth`, positions only (a shadow map); else each item lit with its material, by the
  // lit program of the material's kind.
  // `flush_every`: draw calls between glFlush calls (0: none).
  void draw_items(const std::vector<DrawItem>& items, GlShader* depth = nullptr,
                  int flush_every = 0);
  void apply_material(GlShader& shader, const Material& m);
  // Runs `f` on each lit program, in use: the frame's uniforms go to all of them.
  template <class F>
  void each_lit(F&& f) {
    for (GlShader* s :
         {&lit_, &lit_tex_, &lit_grid_, &unshadowed_, &unshadowed_tex_, &unshadowed_grid_}) {
      s->use();
      f(*s);
    }
  }
  void render_world_pass(int width, int height);
  void render_minimap_pass(const MinimapView& view, int width, int height);
  struct ShadowMap {
    GLuint fbo = 0, tex = 0;
    int size = 0;  // texels per side
    Mat4 view_proj{1.0f};
    // What the static map was last drawn for.
    bool valid = false;
    Vec3 light_dir{0.0f};
    float radius = 0.0f;
    std::uint64_t rebuilds = 0;
    // The light's view, fixed while the map scrolls: its depth is measured from `anchor`, so a
    // texel's depth stays right when the square moves across the light's view.
    Mat4 view{1.0f};
    Vec3 anchor{0.0f};
    Vec2 centre{0.0f};  // the square's centre in the light's view, metres
  };
  void create_shadow_map(ShadowMap& m, int size);
  // The light's view looking at `anchor`, and the projection of the square of `radius` around
  // `centre` (metres in that view) onto the map.
  static Mat4 shadow_light_view(const Vec3& anchor, const Vec3& light_dir);
  static Mat4 shadow_square(const Vec2& centre, float radius);
  // Moves the still town's map by whole texels (dx, dy: how far the square moved, in texels)
  // and draws what came into it.
  void scroll_shadow_map(int dx, int dy);
  // Draws into the still town's map, with its projection, the static casters inside `cull`.
  void draw_still_casters(const Mat4& cull);
  void draw_shadow_casters(const std::vector<DrawItem>& casters, const Mat4& view_proj);
  // Copies a w x h block of depth texels from (fx, fy) of one map to (tx, ty) of another.
  static void copy_depth(const ShadowMap& from, int fx, int fy, const ShadowMap& to, int tx, int ty,
                         int w, int h);
  void render_shadow_map(const Vec3& focus, const Vec3& light_dir, float radius);
  // Whether every point of `b` lies where the shadow lookup finds nothing (lit).
  bool outside_shadow_map(const Aabb& b) const;
  void draw_sky(const Mat4& inv_view_proj, const Environment& env, const Vec3& sun_dir);
  Vec3 shadow_focus(const Camera& camera) const;
  void purge_unused_meshes();
  // Uploads the static batches just rebuilt and frees their CPU copies.
  void pin_batches();

  // The static part of the minimap layer drawn once from above, north up, into a texture; the
  // minimap pass lays it down as one quad and draws only the moving things over it.
  struct MinimapLayer {
    GLuint fbo = 0, color = 0, depth = 0;
    int size = 0;                  // texels per side
    float span = 0.0f;             // metres per side
    std::uint64_t rebuilds = 0;    // the static batcher's count it was drawn at
    Color background{};            // what the texture's empty ground is filled with
    Vec2 min{0.0f}, max{0.0f};     // world x/z it covers, metres
    std::unique_ptr<GlMesh> quad;  // the ground quad carrying the texture
    std::vector<const StaticBatcher::Batch*> live;  // too wide to picture: drawn each frame
  };
  void update_minimap_layer(const MinimapView& view);
  void set_minimap_lighting(const Mat4& view_proj);
  // The window-grid program's uniforms; null paints those walls plain.
  void set_window_grid(const WindowGrid* grid);
  void release_minimap_layer();

  // The 3D view below full resolution (RenderQuality::resolution_scale): drawn here, then
  // stretched into the window.
  struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void release_scene_target();

  GlTextures textures_;
  SceneTarget scene_target_;
  GLuint world_fbo_ = 0;  // where the world pass draws: the window, or scene_target_
  MinimapLayer minimap_layer_;
  // The map's lines (MinimapView::lines), rebuilt and uploaded only when they change (a route
  // shortens a little on most frames, but stands still while the truck does).
  std::unique_ptr<GlMesh> minimap_lines_;
  std::vector<MinimapView::Line> minimap_lines_drawn_;
  int minimap_layer_size_ = 2048;  // texels per side at most
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<ParticlePass> particles_;  // every particle system, one draw after the world
  // Vertex colours only; with the material's texture; vertex colours and window grids.
  GlShader lit_, lit_tex_, lit_grid_;
  // The same three without the shadow lookup (DrawItem::unshadowed).
  GlShader unshadowed_, unshadowed_tex_, unshadowed_grid_;
  GlShader depth_, sky_;
  GLuint empty_vao_ = 0;
  int shadow_size_;
  int flush_every_ = 0;  // draw calls of the view between flushes; 0: none
  RenderQuality quality_;
  ShadowMap static_shadow_;
  // The still town's depth under the square the moving things were last drawn into (texels of
  // static_shadow_ from x, y), put back before they are drawn again.
  struct Saved {
    ShadowMap map;
    int x = 0, y = 0, w = 0, h = 0;
    bool valid = false;
  } saved_;
  StaticBatcher batcher_;
  std::unordered_map<std::uint64_t, GlMesh> meshes_;
  std::vector<std::uint64_t> pinned_meshes_;  // the current static batches' mesh ids
  std::optional<Vec3> shadow_focus_;
  std::uint64_t frame_ = 0;
  std::vector<MeshRenderer*> renderers_;
  std::deque<Merged> merged_world_, merged_shadow_, merged_minimap_;
  // Draw lists reused by the passes (each pass clears what it takes), so a frame allocates none.
  std::array<std::vector<DrawItem>, 3> scratch_;
  // The runs of batches drawn in part this pass (DrawItem::runs_first / runs_count).
  std::vector<StaticBatcher::IndexRange> part_runs_;
  std::uint64_t renderers_frame_ = ~std::uint64_t{0};
  int draw_calls_ = 0;
  std::int64_t triangles_ = 0;  // since begin_frame(), all passes
  FrameStats stats_;
  int static_drawn_ = 0;
  int dynamic_drawn_ = 0;
};

}  // namespace engine
