#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace game {

// What the keyboard, a gamepad's extra buttons and the window's focus do in this game, read from
// engine::InputState each frame, so the desktop window, the headless game and the browser page
// share one set of rules and only feed raw input:
// - Esc, or a gamepad's Start (once per press), presses the first active, interactable button
//   bound to one of kBackOperations, in that order: it does what the screen's own pause, resume,
//   back or exit control does.
// - H, or a gamepad's Y, sounds the horn while held, as holding the on-screen horn does.
// - Losing focus (InputState::focused() turning false) pauses a running mission, as a phone call
//   would.
// One lives in the persistent scene; install() adds it when the engine has none.
class GameKeys : public engine::Behaviour {
 public:
  // "Done" leaves the settings' layout mode.
  static constexpr std::array<std::string_view, 8> kBackOperations = {
      "PauseBtn", "Resume", "BackPress", "PopupDisable", "Done", "Back", "Backbtn", "Exit"};
  static constexpr std::string_view kPauseOperation = "PauseBtn";

  // Creates the one GameKeys in `scene` (it moves itself to the persistent scene) unless the
  // engine already has one.
  static void install(engine::Scene& scene);

  void awake() override;
  void update() override;

 private:
  // Whether the inputs were down or focused on the previous frame: each rule acts on a change.
  bool back_held_ = false;
  bool horn_held_ = false;
  bool focused_ = true;
};

}  // namespace game
