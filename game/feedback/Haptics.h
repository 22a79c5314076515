#pragma once

#include <array>

namespace game {

// Short vibrations for moments of play, through the platform (a phone's motor, a gamepad's
// rumble), while the "Vibration" switch is on and the machine can vibrate at all.
class Haptics {
 public:
  enum class Kind { Crash, Pedestrian, Stop, Finish };
  static constexpr int kKinds = 4;

  // The machine can vibrate: the settings show the switch only then.
  static bool supported();
  // Supported and switched on.
  static bool enabled();
  // One vibration of `kind`; a crash's length and strength follow `strength` (0 to 1, the
  // impact). Nothing while not enabled.
  static void pulse(Kind kind, float strength = 1.0f);

  // Vibrations asked of the platform so far, of one kind or of all.
  static int asked(Kind kind) { return asked_[static_cast<int>(kind)]; }
  static int asked_total();
  // A fresh start (a restarted game).
  static void reset_counts() { asked_ = {}; }

 private:
  static inline std::array<int, kKinds> asked_{};
};

}  // namespace game
