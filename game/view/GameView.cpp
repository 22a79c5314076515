/*
 * Forwards the runtime's drawing calls to a GlRenderer held by reference, which must therefore
 * outlive the view; sprite setup goes through GameSprites.
 */
#include "game/view/GameView.h"

#include "game/view/GameSprites.h"

namespace game {

void GameView::install() {
  GameSprites::install(renderer_);
}

void GameView::set_quality(const engine::RenderQuality& quality) {
  renderer_.set_quality(quality);
}

void GameView::draw(int width, int height, engine::UiSystem& ui,
                    const std::vector<engine::MinimapView>& minimaps) {
  renderer_.render_frame(width, height, &ui, minimaps);
}

}  // namespace game
