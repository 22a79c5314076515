#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace game {

struct SceneLookups;

// Finds the button a player would press for a binding, the way scripts and the autopilot name
// them: "Class.Operation", "Class.Operation(argument)" (a click or press binding with that
// target class, operation and fixed argument) or "button:NAME" (a ButtonId's name). A button
// counts only when it is active, interactable and on top at the centre of its screen rectangle,
// so a press through the UI's pointer input there reaches it.
class ButtonLocator {
 public:
  struct Binding {
    std::string text;         // as written
    std::string button_name;  // for button:NAME; empty otherwise
    std::string class_name;
    std::string operation;
    engine::OpArg argument;  // monostate when written without parentheses or with "()"
  };
  struct Found {
    engine::Button* button = nullptr;
    engine::Vec2 centre{0.0f};  // window pixels
    std::string error;          // what was found instead, when no button qualifies
    bool ok() const { return button != nullptr; }
  };

  // nullopt with `error` set when the text is not a binding.
  static std::optional<Binding> parse(std::string_view text, std::string& error);
  // Without `explain`, a miss says only that nothing qualified: the autopilot asks every frame
  // and never reads why.
  static Found find(const Binding& binding, const engine::UiSystem& ui, const SceneLookups& lookups,
                    bool explain = true);
  static bool matches(const engine::Button& button, const Binding& binding,
                      const SceneLookups& lookups);
};

}  // namespace game
