#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/SceneDraw.h"

namespace engine {

// The shadow map: one square of depth around a focus point, seen from the light, holding both
// the still town and the moving things so a pixel looks it up once. The town is drawn into it
// only when the square moves (by whole texels, as the truck drives), the light turns or the
// static batches change; the moving things are drawn over it each frame.
class ShadowPass {
 public:
  // Metres of light travel the map covers, half each side of the depth it is measured from,
  // and the lookup's bias, pushing the point looked up towards the light.
  static constexpr float kDepth = 400.0f;
  static constexpr float kBias = 0.39f;

  // `size`: texels per side; 0 draws no shadows.
  ShadowPass(SceneDraw& scene, int size);
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // Deletes the maps (the context is lost or going), keeping where they lie; restore() makes
  // them again and has the next render() draw the whole map afresh from the same view.
  void release();
  void restore();

  // Recreates the maps when `size` differs from the current one.
  void set_size(int size);
  int size() const { return size_; }

  // Brings the map up to date for `focus` under a light shining along `light_dir`, covering
  // `radius` metres each side.
  void render(const Vec3& focus, const Vec3& light_dir, float radius);
  // Whether every point of `b` lies where the shadow lookup finds nothing (lit).
  bool outside(const Aabb& b) const;

  GLuint texture() const { return static_.tex; }
  const Mat4& view_proj() const { return static_.view_proj; }
  int texels() const { return static_.size; }

 private:
  using DrawItem = SceneDraw::DrawItem;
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
  static void create(ShadowMap& m, int size);
  // Deletes the map's GL objects, keeping what it was drawn for.
  static void release(ShadowMap& m);
  // The light's view looking at `anchor`, and the projection of the square of `radius` around
  // `centre` (metres in that view) onto the map.
  static Mat4 light_view(const Vec3& anchor, const Vec3& light_dir);
  static Mat4 square(const Vec2& centre, float radius);
  // Moves the still town's map by whole texels (dx, dy: how far the square moved, in texels)
  // and draws what came into it.
  void scroll(int dx, int dy);
  // Clears the still town's map and draws all of it with its projection.
  void draw_still_whole();
  // Draws into the still town's map, with its projection, the static casters inside `cull`.
  void draw_still_casters(const Mat4& cull);
  void draw_casters(const std::vector<DrawItem>& casters, const Mat4& view_proj);
  // Copies a w x h block of depth texels from (fx, fy) of one map to (tx, ty) of another.
  static void copy_depth(const ShadowMap& from, int fx, int fy, const ShadowMap& to, int tx, int ty,
                         int w, int h);

  SceneDraw& scene_;
  GlShader depth_;
  int size_;
  ShadowMap static_;
  bool released_ = false;
  bool redraw_ = false;  // restored: the map is drawn whole at the next render()
  // The still town's depth under the square the moving things were last drawn into (texels of
  // static_ from x, y), put back before they are drawn again.
  struct Saved {
    ShadowMap map;
    int x = 0, y = 0, w = 0, h = 0;
    bool valid = false;
  } saved_;
  std::deque<SceneDraw::Merged> merged_;
  std::vector<DrawItem> casters_;
};

}  // namespace engine
