/*
 * Drives a frame as a fixed run of passes that draw from one shared SceneDraw. Minimap and UI
 * costs are worked out here, as the difference between readings taken before and after the pass.
 * One flag, set by release_gpu() and cleared by restore_gpu(), makes the drawing methods return
 * early and a repeated release or restore do nothing.
 */
#include "engine/gl/GlRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gl/UiRenderer.h"

namespace engine {

// Members are built in the header's declaration order, so textures_ and scene_ must stay declared
// ahead of the passes that take them.
GlRenderer::GlRenderer(int shadow_map_size)
    : scene_(textures_),
      shadow_(scene_, shadow_map_size),
      sky_(scene_),
      particles_(scene_),
      world_(scene_, shadow_, sky_, particles_),
      minimap_(scene_, shadow_) {
  quality_.shadow_map_size = shadow_map_size;
  ui_ = std::make_unique<UiRenderer>(textures_, scene_.draw_calls());
}

// Defaulted here because the header only forward-declares UiRenderer, and unique_ptr needs the
// complete type to delete it.
GlRenderer::~GlRenderer() = default;

void GlRenderer::set_quality(const RenderQuality& q) {
  shadow_.set_size(q.shadow_map_size);
  quality_ = q;
}

UiRenderer& GlRenderer::ui() {
  return *ui_;
}

void GlRenderer::release_gpu() {
  if (released_) return;
  // The program in use would only be flagged for deletion, and live on until another is used.
  glUseProgram(0);
  // The passes let go first; the scene and textures they were built on go last, and restore_gpu()
  // brings those two back first.
  ui_->release();
  minimap_.release();
  world_.release();
  sky_.release();
  particles_.release();
  shadow_.release();
  scene_.release();
  textures_.release();
  released_ = true;
}

void GlRenderer::set_context_may_be_lost(bool may) {
  context_may_be_lost_ = may;
  textures_.set_keep_pixels(may);
  scene_.set_keep_batch_copies(may);
}

void GlRenderer::restore_gpu() {
  if (!released_) return;
  if (!context_may_be_lost_)
    Log::once(LogLevel::Error, "GlRenderer:restore-unkept",
              "GlRenderer: restoring a context said never to be lost; its textures and static "
              "batches were not kept and are drawn blank");
  released_ = false;
  textures_.restore();
  scene_.restore();
  shadow_.restore();
  sky_.restore();
  particles_.restore();
  ui_->restore();
}

void GlRenderer::begin_frame() {
  scene_.begin_frame();
}

void GlRenderer::render_frame(int width, int height, UiSystem* ui,
                              const std::vector<MinimapView>& minimaps) {
  // Runs ahead of the released check, so the counts are reset even for a frame that draws nothing.
  begin_frame();
  if (released_) return;
  // What the minimaps and the HUD will cover with opaque pixels, the world need not shade.
  std::vector<Rect>& covered = covered_;
  // Clearing the member vector keeps its capacity, which spares an allocation each frame.
  covered.clear();
  for (const MinimapView& m : minimaps) covered.push_back(m.screen_rect);
  if (ui) ui_->opaque_rects(*ui, covered);
  world_.set_covered(covered);
  render_world(width, height);
  for (const MinimapView& m : minimaps) render_minimap(m, width, height);
  if (ui) render_ui(*ui, width, height);
  scene_.purge_unused_meshes();
}

void GlRenderer::render_world(int width, int height) {
  if (released_) return;
  if (view_scale_ >= 1.0f) {
    world_.render(width, height, quality_);
    return;
  }
  // Scales a copy, so quality() still reports what was set: a resolution scale of 0.8 with a view
  // scale of 0.5 renders at 0.4, and a view scale of 0.1 counts as 0.25.
  RenderQuality q = quality_;
  q.resolution_scale *= std::clamp(view_scale_, 0.25f, 1.0f);
  world_.render(width, height, q);
}

void GlRenderer::render_minimap(const MinimapView& v, int width, int height) {
  if (released_) return;
  int& calls = scene_.draw_calls();
  std::int64_t& tris = scene_.triangles();
  const int calls0 = calls;
  const std::int64_t tris0 = tris;
  const double cpu0 = thread_cpu_ms();
  minimap_.render(v, width, height);
  // Adds rather than assigns, so several minimaps in one frame sum up.
  account(scene_.stats().minimap, calls, tris, calls0, tris0);
  scene_.stats().minimap.cpu_ms += thread_cpu_ms() - cpu0;
}

// The widgets go to the UI renderer, which counts its draw calls on the frame's counter.
void GlRenderer::render_ui(UiSystem& ui, int width, int height) {
  if (released_) return;
  const int& calls = scene_.draw_calls();
  const int calls0 = calls;
  const double cpu0 = thread_cpu_ms();
  ui_->draw(ui, width, height);
  scene_.stats().ui.draw_calls += calls - calls0;
  scene_.stats().ui.cpu_ms += thread_cpu_ms() - cpu0;
}

std::vector<std::uint8_t> GlRenderer::read_pixels(int x, int y, int w, int h,
                                                  int framebuffer_height) const {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
  if (w <= 0 || h <= 0) return px;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> bottom_up(px.size());
  // OpenGL counts rows from the bottom: with a framebuffer 600 high, y = 10 and h = 20, the block
  // starts at row 570.
  glReadPixels(x, framebuffer_height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // Flips the rows: with h = 3, output row 0 comes from row 2 of what was read.
  for (int r = 0; r < h; ++r)
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>((h - 1 - r) * row), row,
                px.begin() + static_cast<std::ptrdiff_t>(r * row));
  return px;
}

}  // namespace engine
