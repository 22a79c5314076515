#include "game/scenes/GamePlayScene.h"

#include "game/scenes/GamePlayParts.h"

namespace game {

void GamePlayScene::build(engine::Scene& s, const SceneAssets& assets) {
  GamePlayParts p(s, assets);
  p.build_world();
  // The fade overlay and the typewriter come first: the briefing calls on both
  // at its start.
  p.build_overlay_and_minimap();
  p.build_hud();
  p.build_controls();
  p.build_panels();
  p.build_civilians();
  p.build_unloading();
  p.build_trucks();
  p.build_missions();
  p.build_briefing();
  p.build_pause_and_countdown();
  p.build_cutscene();
  // The gameplay UI waits for the briefing to be dismissed.
  p.parts.hud->set_active(false);
}

}  // namespace game
