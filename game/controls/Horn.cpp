/*
 * Plays and stops the AudioSource on its own object. The handlers are hooked to the button and
 * also bound as operations, which is how GameKeys sounds the horn from a key or gamepad.
 */
#include "game/controls/Horn.h"

#include "engine/core/GameObject.h"
#include "engine/core/MissingReference.h"
#include "engine/ui/Button.h"

namespace game {

Horn::Horn() {
  bind_operation("OnPointerDown", &Horn::OnPointerDown);
  bind_operation("OnPointerUp", &Horn::OnPointerUp);
}

void Horn::awake() {
  ac = game_object().get_component<engine::AudioSource>();
  auto* button = game_object().get_component<engine::Button>();
  // Without a button there is nothing to hook, so setup stops here with an error.
  if (!button) throw engine::MissingReference(class_name(), "Button", false);
  button->on_pressed.add(this, &Horn::OnPointerDown);
  button->on_released.add(this, &Horn::OnPointerUp);
}

void Horn::OnPointerDown() {
  ac->play();
  ac->set_loop(true);
}

void Horn::OnPointerUp() {
  ac->set_loop(false);
  ac->stop();
}

}  // namespace game
