#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/timeline/PlayableBehaviour.h"

namespace game {

// One subtitle clip of a cutscene's text track: printed letter by letter into the track's
// text widget, one letter every wordPrintingDelay seconds (plus a physics step), while it is
// the strongest clip on the track.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class TextSwitcherBehaviour : public engine::PlayableBehaviour {
 public:
  engine::Color color = engine::Color::white();
  int fontSize = 14;
  std::string text;
  float wordPrintingDelay = 0.05f;
};

}  // namespace game
