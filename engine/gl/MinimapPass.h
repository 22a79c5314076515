#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlMesh.h"
#include "engine/gl/SceneDraw.h"
#include "engine/minimap/MinimapView.h"

namespace engine {

class ShadowPass;

// A minimap view from above into its screen rectangle: the static part of the minimap layer
// drawn once, north up, into a texture and laid down as one quad, the map's own lines over it,
// and the moving things of the layer drawn each frame on top.
class MinimapPass {
 public:
  MinimapPass(SceneDraw& scene, const ShadowPass& shadow);
  ~MinimapPass();
  MinimapPass(const MinimapPass&) = delete;
  MinimapPass& operator=(const MinimapPass&) = delete;

  // Into the default framebuffer of `width` x `height` pixels.
  void render(const MinimapView& view, int width, int height);
  // Deletes its GL objects (the context is lost or going); the next frame draws the layer
  // again and uploads the lines and moving things afresh.
  void release();

 private:
  using DrawItem = SceneDraw::DrawItem;
  // The static part of the minimap layer drawn from above into a texture.
  struct Layer {
    GLuint fbo = 0, color = 0, depth = 0;
    int size = 0;                  // texels per side
    float span = 0.0f;             // metres per side
    std::uint64_t rebuilds = 0;    // the static batcher's count it was drawn at
    Color background{};            // what the texture's empty ground is filled with
    Vec2 min{0.0f}, max{0.0f};     // world x/z it covers, metres
    std::unique_ptr<GlMesh> quad;  // the ground quad carrying the texture
    std::vector<const StaticBatcher::Batch*> live;  // too wide to picture: drawn each frame
  };
  void update_layer(const MinimapView& view);
  void set_lighting(const Mat4& view_proj);
  void release_layer();

  SceneDraw& scene_;
  const ShadowPass& shadow_;
  Layer layer_;
  int layer_size_ = 2048;  // texels per side at most
  // The map's lines (MinimapView::lines), rebuilt and uploaded only when they change (a route
  // shortens a little on most frames, but stands still while the truck does).
  std::unique_ptr<GlMesh> lines_;
  std::vector<MinimapView::Line> lines_drawn_;
  std::deque<SceneDraw::Merged> merged_;
  // Draw lists reused frame to frame.
  std::vector<DrawItem> live_, items_;
};

}  // namespace engine
