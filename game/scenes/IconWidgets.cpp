/*
 * Turns a text-labelled control into a pictured one: its text is switched off and an image child
 * is stretched over it.
 */
#include "game/scenes/IconWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

engine::Image& IconWidgets::put(engine::GameObject& control, const std::string& sprite,
                                float inset) {
  // A control without a text skips this and still gets its icon.
  if (auto* label = control.get_component_in_children<engine::Text>(true))
    label->set_enabled(false);
  engine::GameObject& icon = control.scene().create(control.name() + "Icon", &control);
  icon.add_component<engine::RectTransform>().stretch(inset);
  auto& image = icon.add_component<engine::Image>(sprite, engine::Color::white());
  image.set_preserve_aspect(true);
  image.set_raycast_target(false);
  return image;
}

}  // namespace game
