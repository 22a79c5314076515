/*
 * Works out whether a graphic is drawn, and where, from the object it sits on.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Graphic::visible() const {
  return enabled() && game_object().active_in_hierarchy();
}

Rect Graphic::rect() const {
  return RectTransform::rect_of(game_object());
}

}  // namespace engine
