#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// Fades the gameplay scene from and to a full-screen overlay image, found by the mission
// behaviours in the registry's ref_UIFader. Only the overlay's alpha and enabled state change;
// its red, green and blue stay as the scene set them.
//
// A fade is stepped per frame in scaled game time: each frame shows the alpha of the progress
// reached before that frame's step, so the first frame shows the start alpha and the end alpha
// is set exactly once the progress reaches 1. At time scale 0 a fade holds where it is. A new
// fade does not stop one still running; the one that finishes last decides the end state.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class UIFader : public engine::Behaviour {
 public:
  enum class FADE : std::int32_t { FadeIn = 0, FadeOut = 1 };

  engine::Ref<engine::Image> img{this, "img"};

  // FadeIn: overlay alpha 1 to 0 over fadeDuration seconds, then the overlay is disabled.
  // FadeOut: alpha 0 to 1, and the overlay stays enabled. Either starts StartDelay seconds from
  // now (at the next frame when 0). Any other direction, or no overlay, does nothing.
  void Fade(FADE fadeDir, float fadeDuration, float StartDelay);

  // Registers in GameController.
  void awake() override;

 private:
  engine::Routine FadeCanvas(float From, float To, float Duration, float StartDelay,
                             bool DisableOnFinish);

  // The fade started last; kept, never used to stop one.
  engine::RoutineHandle co;
};

}  // namespace game
