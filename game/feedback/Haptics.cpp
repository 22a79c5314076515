#include "game/feedback/Haptics.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "game/core/SavedProgress.h"

namespace game {

bool Haptics::supported() {
  const engine::Platform* p = engine::Platform::current();
  return p && p->can_vibrate();
}

bool Haptics::enabled() {
  return supported() && SavedProgress::vibration_on();
}

void Haptics::pulse(Kind kind, float strength) {
  if (!enabled()) return;
  strength = std::clamp(strength, 0.0f, 1.0f);
  // Seconds and strength: a bump is a tap, a hard crash a jolt; running someone over is the
  // longest; a stop reached a light tick; the mission's end a firm buzz.
  double seconds = 0.0;
  float power = 1.0f;
  switch (kind) {
    case Kind::Crash:
      seconds = 0.04 + 0.16 * strength;
      power = 0.3f + 0.7f * strength;
      break;
    case Kind::Pedestrian:
      seconds = 0.35;
      break;
    case Kind::Stop:
      seconds = 0.05;
      power = 0.5f;
      break;
    case Kind::Finish:
      seconds = 0.25;
      power = 0.8f;
      break;
  }
  ++asked_[static_cast<int>(kind)];
  engine::Platform::current()->vibrate(seconds, power);
}

int Haptics::asked_total() {
  int n = 0;
  for (int a : asked_) n += a;
  return n;
}

}  // namespace game
