#pragma once

#include "game/presentation/TypewriterText.h"

namespace game {

// The cutscene's typewriter, held directly by the cutscene (not registered). Each finished line
// is cleared from the panel again when its sound stops.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class Level_Instruction : public TypewriterText {
 public:
  // Fetches the audio source.
  void awake() override;

 protected:
  void FinishText() override;
};

}  // namespace game
