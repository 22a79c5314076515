/*
 * Decides whether a control may react to a pointer and works out its hit rectangle afresh on every
 * call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::accepts_input() const {
  return interactable_ && alive() && enabled() && game_object().active_in_hierarchy();
}

Rect Selectable::rect() const {
  return RectTransform::rect_of(game_object());
}

}  // namespace engine
