#pragma once

#include "engine/core/Event.h"

namespace game {

// Moments of play the player should feel and see, raised by the rules where they happen; the
// vibration and the effects listen. Raising one changes nothing of play.
struct FeedbackEvents {
  // A civilian has been run over (the mission fails).
  static inline engine::Event<> pedestrianHit;
  // The last destination's animation has ended: the mission is completed.
  static inline engine::Event<> missionFinished;
  // The bin at a collection point has tipped its load into the truck.
  static inline engine::Event<> binTipped;
};

}  // namespace game
