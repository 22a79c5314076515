/*
 * Polls the text on every update; an unset `text` hides the image too.
 */
#include "game/scenes/TextBackdrop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void TextBackdrop::update() {
  if (auto* image = game_object().get_component<engine::Image>())
    image->set_enabled(text && !text->text().empty());
}

}  // namespace game
