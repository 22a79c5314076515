#pragma once

#include "game/presentation/TypewriterText.h"

namespace game {

// The scene-wide typewriter: mission objectives, destination objectives and the garage's
// popup are typed through it, found in the registry's ref_objectiveTextTyping. The finished
// text stays on screen.
//
// Calling protocol: if typerRef is set, stop that sequence; set instructionText to ""; call
// StartInstruction with the new text.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ObjectiveTextTyping : public TypewriterText {
 public:
  // Registers in GameController and fetches the audio source.
  void awake() override;

 protected:
  void FinishText() override;
};

}  // namespace game
