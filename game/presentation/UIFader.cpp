/*
 * Fade turns a direction into start and end alphas for a FadeCanvas routine, which waits, enables
 * the overlay and steps its alpha each frame.
 */
#include "game/presentation/UIFader.h"

#include "engine/core/Time.h"
#include "game/core/GameController.h"

namespace game {

void UIFader::awake() {
  GameController::Instance()->ref_UIFader = this;
}

void UIFader::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
  if (!img.alive()) return;
  switch (fadeDir) {
    case FADE::FadeIn:
      co = start_routine(FadeCanvas(1.0f, 0.0f, fadeDuration, StartDelay, true));
      break;
    case FADE::FadeOut:
      co = start_routine(FadeCanvas(0.0f, 1.0f, fadeDuration, StartDelay, false));
      break;
  }
}

engine::Routine UIFader::FadeCanvas(float From, float To, float Duration, float StartDelay,
                                    bool DisableOnFinish) {
  co_await engine::wait_seconds(StartDelay);
  float t = 0.0f;
  // Read after the delay, so a colour set during the wait is kept.
  const engine::Color c = img->color();
  img->set_enabled(true);
  img->set_color({c.r, c.g, c.b, From});
  while (t < 1.0f) {
    img->set_color({c.r, c.g, c.b, From + (To - From) * t});
    // With Duration 2 and frames of 0.5 s, t shows 0, 0.25, 0.5 and 0.75 before the loop ends.
    t += static_cast<float>(engine::Time::delta()) / Duration;
    co_await engine::next_frame();
  }
  img->set_color({c.r, c.g, c.b, To});
  img->set_enabled(!DisableOnFinish);
}

}  // namespace game
