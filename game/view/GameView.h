#pragma once

#include "engine/gl/GlRenderer.h"
#include "game/sim/GameRuntime.h"

namespace game {

// The game drawn by the GL renderer (the window's and the browser page's): the screens' sprites
// installed once, the render quality applied, and each frame's world, minimap and UI.
class GameView final : public GameRuntime::Renderer {
 public:
  explicit GameView(engine::GlRenderer& renderer) : renderer_(renderer) {}

  void install() override;
  void set_quality(const engine::RenderQuality& quality) override;
  void draw(int width, int height, engine::UiSystem& ui,
            const std::vector<engine::MinimapView>& minimaps) override;

  engine::GlRenderer& gl() { return renderer_; }

 private:
  engine::GlRenderer& renderer_;
};

}  // namespace game
