#pragma once

#include <string>

#include "game/presentation/ObjectiveTextTyping.h"

namespace game {

// The typewriter's full calling protocol: stop the text still being typed, clear the widget,
// start the new text. Without the stop, two texts would type into one widget and interleave.
inline void type_objective(ObjectiveTextTyping& typer, std::string text) {
  if (typer.typerRef.is_set()) typer.typerRef.stop();
  typer.instructionText->set_text("");
  typer.StartInstruction(std::move(text));
}

}  // namespace game
