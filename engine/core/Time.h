#pragma once

#include <cstdint>

namespace engine {

// The frame clock. All values are seconds; "scaled" values follow the global time scale, which
// 0 freezes (per-frame calls still run, with a step of 0; physics and game-time waits halt).
class Time {
 public:
  static double delta();           // scaled step of the current frame
  static double unscaled_delta();  // real step of the current frame
  static double time();            // scaled seconds since the engine started
  static double unscaled_time();
  static double scale();
  static void set_scale(double scale);
  static double fixed_delta();  // the physics step, 1/60 s
  static std::uint64_t frame_count();
};

}  // namespace engine
