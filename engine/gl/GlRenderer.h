#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gl/FrameStats.h"
#include "engine/gl/GlTextures.h"
#include "engine/gl/MinimapPass.h"
#include "engine/gl/ParticlePass.h"
#include "engine/gl/SceneDraw.h"
#include "engine/gl/ShadowPass.h"
#include "engine/gl/SkyPass.h"
#include "engine/gl/WorldPass.h"
#include "engine/minimap/MinimapView.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

class UiRenderer;
class UiSystem;

// Draws the current engine's world on OpenGL ES 3.0 (the same code runs on WebGL2): the sky,
// every visible MeshRenderer from Camera::active() lit by Light::main() with one shadow map
// around a focus point, hemisphere ambient and distance fog; then minimap views and the widget
// tree on top. Static renderers are merged into chunks by StaticBatcher, so a frame costs a few
// dozen draw calls; draw_calls() counts them. Needs a current GL context for its whole life.
// The frame's passes are classes of their own (WorldPass, ShadowPass, SkyPass, MinimapPass, and
// UiRenderer for the widgets), drawing from the SceneDraw they share.
class GlRenderer {
 public:
  using PassStats = engine::PassStats;
  using FrameStats = engine::FrameStats;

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
  int draw_calls() const { return scene_.draw_calls(); }
  // The last frame's cost pass by pass (filled as the passes run, reset by begin_frame()).
  const FrameStats& frame_stats() const { return scene_.stats(); }
  // Static chunks and dynamic renderers drawn by the main view last frame (after culling).
  int static_batches_drawn() const { return world_.static_drawn(); }
  int dynamic_drawn() const { return world_.dynamic_drawn(); }
  const StaticBatcher& static_batcher() const { return scene_.batcher(); }

  // The shadow map's resolution and the draw distance (recreates the shadow maps when their
  // size changes).
  void set_quality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }
  // A further share (0.25..1) of the quality's resolution for the 3D view alone, changed from
  // frame to frame to hold a frame budget (DynamicResolution); the minimap and the UI stay at
  // full resolution.
  void set_view_scale(float scale) { view_scale_ = scale; }
  float view_scale() const { return view_scale_; }

  // Where the shadow map is centred. Unset: the object tagged "Player", else a point ahead of
  // the camera.
  void set_shadow_focus(std::optional<Vec3> focus) { world_.set_shadow_focus(focus); }

  GlTextures& textures() { return textures_; }
  UiRenderer& ui();

  // RGBA8 pixels of the default framebuffer, top row first; (x, y) is the top-left corner of
  // the block in a framebuffer `framebuffer_height` pixels tall.
  std::vector<std::uint8_t> read_pixels(int x, int y, int width, int height,
                                        int framebuffer_height) const;

  // Lets go of every GL object the renderer made (a browser's WebGL context was lost, or the
  // context is about to go), and makes them all again in the current context from what it keeps
  // on the CPU: the programs from their sources, the textures and glyph atlases from their
  // pixels, the static batches from their meshes; the next frame draws the shadow map, the
  // minimap's layer and the reduced-resolution target afresh and uploads the moving things.
  // In between, frames draw nothing and quality changes wait. The picture after restore_gpu()
  // is the one before release_gpu().
  void release_gpu();
  void restore_gpu();
  bool gpu_released() const { return released_; }
  // Whether the context can be taken away (true unless told: a browser's WebGL context can be
  // lost; a desktop window's never is). Where it cannot, what restore_gpu() would need is not
  // kept on the CPU once uploaded: the textures' pixels and the static batches' meshes, about
  // 7 MB in a mission. Best set before the first frame (what was kept until then is let go).
  void set_context_may_be_lost(bool may);
  bool context_may_be_lost() const { return context_may_be_lost_; }

  // The counter every pass adds to; the UI renderer shares it.
  int& draw_call_counter() { return scene_.draw_calls(); }

 private:
  GlTextures textures_;
  SceneDraw scene_;
  ShadowPass shadow_;
  SkyPass sky_;
  ParticlePass particles_;
  WorldPass world_;
  MinimapPass minimap_;
  std::unique_ptr<UiRenderer> ui_;
  RenderQuality quality_;
  float view_scale_ = 1.0f;
  std::vector<Rect> covered_;
  bool released_ = false;
  bool context_may_be_lost_ = true;
};

}  // namespace engine
