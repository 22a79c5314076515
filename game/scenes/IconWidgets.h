#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

// Icons on the game's controls (the sprites of GameIcons): a picture over the control, which
// takes no presses, drawn at its own proportions inside the control less `inset` canvas units
// on every side, so it follows the control when the layout editor moves or resizes it. The
// control's text label stays on it, named as before, for tools and screen readers, but is no
// longer drawn.
class IconWidgets {
 public:
  static engine::Image& put(engine::GameObject& control, const std::string& sprite,
                            float inset = 14.0f);
};

}  // namespace game
