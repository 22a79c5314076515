/*
 * Turns raw key, gamepad and focus state into clicks on the game's own buttons and calls on its
 * horn. Each frame update() compares the inputs with the previous frame's and acts on the change,
 * so a held key fires once.
 */
#include "game/controls/GameKeys.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "game/controls/Horn.h"

namespace game {

namespace {

template <class Operations>
void press_first(const Operations& operations) {
  // Operations form the outer loop, so their order decides which button wins, whatever order the
  // buttons are found in. One click ends the search.
  for (std::string_view op : operations)
    for (auto* b : engine::Engine::current().find_objects_of_type<engine::Button>())
      if (b->is_bound_to(op) && b->accepts_input()) {
        b->click();
        return;
      }
}

}  // namespace

void GameKeys::install(engine::Scene& scene) {
  if (scene.engine().find_object_of_type<GameKeys>(true)) return;
  scene.create("GameKeys").add_component<GameKeys>();
}

void GameKeys::awake() {
  engine::Engine::current().keep_across_loads(game_object());
}

void GameKeys::update() {
  const engine::InputState& in = engine::InputState::current();
  const auto& pad = in.gamepad();

  const bool back = in.key(engine::Key::Escape) || (pad.connected && pad.start);
  if (back && !back_held_) press_first(kBackOperations);
  back_held_ = back;

  const bool horn = in.key(engine::Key::H) || (pad.connected && pad.north);
  if (horn != horn_held_) {
    // The horn is on its HUD button's object; with no mission running there is none.
    if (Horn* h = engine::Engine::current().find_object_of_type<Horn>().get_if())
      h->call_operation(horn ? "OnPointerDown" : "OnPointerUp");
  }
  // Recorded even when no horn exists, so a key already held when one appears stays silent until
  // pressed again.
  horn_held_ = horn;

  if (focused_ && !in.focused()) press_first(std::array{kPauseOperation});
  focused_ = in.focused();
}

}  // namespace game
