#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "game/controls/ControlLayout.h"
#include "game/controls/ControlLayoutEditor.h"
#include "game/controls/OnScreenLayout.h"
#include "game/scenes/UiKit.h"

namespace game {

// The on-screen controls' layout in the two scenes: the gameplay scene lays its controls out
// from the player's ControlLayout, and the settings screen opens the layout mode.
class ControlLayoutWidgets {
 public:
  // A control's default place as the scene builders write places.
  static UiKit::Place place(ControlLayout::Control control);
  // The minimap's place in the right-handed layout.
  static UiKit::Place minimap_place();
  // Lays `controls` (in ControlLayout::Control order) out as the player arranged them; the
  // minimap swaps sides with them when the layout is mirrored; a line says so when a stored
  // layout that hid a control was replaced.
  static OnScreenLayout& gameplay(
      UiKit& ui, engine::GameObject& holder,
      const std::array<engine::GameObject*, ControlLayout::kCount>& controls,
      engine::GameObject& minimap);
  // The "Controls layout" button on the settings screen and the full-screen layout mode it opens
  // on `canvas`, whose Done leads back to `settings`.
  static ControlLayoutEditor& settings_mode(UiKit& ui, engine::GameObject& canvas,
                                            engine::GameObject& settings);
};

}  // namespace game
