/*
 * Registers under fixed ids the state sprites and then the icons, all in the UiRenderer that the
 * given GL renderer owns or exposes.
 */
#include "game/view/GameSprites.h"

#include "engine/gl/GlRenderer.h"
#include "engine/gl/UiRenderer.h"
#include "game/scenes/UiStyle.h"
#include "game/view/GameIcons.h"

namespace game {

void GameSprites::install(engine::GlRenderer& renderer) {
  engine::UiRenderer& ui = renderer.ui();
  ui.add_rounded_sprite("mission_locked", UiStyle::kLocked);
  ui.add_rounded_sprite("mission_open", UiStyle::kButton);
  ui.add_rounded_sprite("mission_chosen", UiStyle::kGo, UiStyle::kAccent);
  ui.add_rounded_sprite("scheme_normal", UiStyle::kNeutral);
  // Shares its first colour with mission_open; the accent is what sets it apart.
  ui.add_rounded_sprite("scheme_selected", UiStyle::kButton, UiStyle::kAccent);
  ui.add_rounded_sprite("switch_on", UiStyle::kGo);
  GameIcons::install(ui);
}

}  // namespace game
