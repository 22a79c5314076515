#pragma once

#include <GLES3/gl3.h>

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/SceneDraw.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class ParticlePass;
class ShadowPass;
class SkyPass;

// The 3D view: every visible MeshRenderer from Camera::active(), lit by Light::main() with the
// shadow map, hemisphere ambient and distance fog, the sky behind them and the see-through
// surfaces last, far to near, then the particles. Below full resolution
// (RenderQuality::resolution_scale) it draws into a target of its own and stretches that into the
// window.
class WorldPass {
 public:
  WorldPass(SceneDraw& scene, ShadowPass& shadow, SkyPass& sky, ParticlePass& particles);
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  // Into the default framebuffer of `width` x `height` pixels.
  void render(int width, int height, const RenderQuality& quality);

  // Deletes its GL objects (the context is lost or going); the next frame makes them again.
  void release();

  // Where the shadow map is centred. Unset: the object tagged "Player", else a point ahead of
  // the camera.
  void set_shadow_focus(std::optional<Vec3> focus) { shadow_focus_ = focus; }
  // Window rectangles (pixels, origin top-left) that the frame covers with opaque pixels of
  // its own after this pass (the minimap, the HUD's opaque panels): their depth is cleared to
  // the nearest, so the depth test spares the shading of the world's pixels there, never seen.
  // For the next render() only.
  void set_covered(std::vector<Rect> rects) { covered_ = std::move(rects); }
  // Static chunks and dynamic renderers drawn last frame (after culling).
  int static_drawn() const { return static_drawn_; }
  int dynamic_drawn() const { return dynamic_drawn_; }

 private:
  using DrawItem = SceneDraw::DrawItem;
  // The view itself, into world_fbo_ of `width` x `height` pixels.
  void draw(int width, int height, const RenderQuality& quality);
  void clear_covered(int width, int height);
  Vec3 shadow_focus(const Camera& camera) const;

  // The 3D view below full resolution: drawn here, then stretched into the window.
  struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void release_scene_target();

  SceneDraw& scene_;
  ShadowPass& shadow_;
  SkyPass& sky_;
  ParticlePass& particles_;
  SceneTarget scene_target_;
  GLuint world_fbo_ = 0;  // where the view draws: the window, or scene_target_
  int flush_every_ = 0;   // draw calls of the view between flushes; 0: none
  std::optional<Vec3> shadow_focus_;
  std::deque<SceneDraw::Merged> merged_;
  // Draw lists reused frame to frame, so a frame allocates none.
  std::vector<DrawItem> items_, opaque_, blended_;
  std::vector<Rect> covered_;
  int window_width_ = 0, window_height_ = 0;
  int static_drawn_ = 0;
  int dynamic_drawn_ = 0;
};

}  // namespace engine
