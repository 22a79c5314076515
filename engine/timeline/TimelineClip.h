#pragma once

#include <algorithm>
#include <memory>

#include "engine/timeline/PlayableBehaviour.h"

namespace engine {

// A stretch of a track: from `start` for `duration` seconds of timeline time, with optional
// linear ease-in and ease-out ramps of its weight at either end.
struct TimelineClip {
  double start = 0.0;
  double duration = 1.0;
  double ease_in = 0.0;
  double ease_out = 0.0;
  std::shared_ptr<const PlayableBehaviour> behaviour;

  double end() const { return start + duration; }
  // 0 outside [start, end), 1 inside apart from the ramps.
  // Times are nudged by a microsecond so that sums of frame steps which should land on a clip
  // boundary (0.06 s as six 0.01 s frames) fall on its later side.
  float weight_at(double time) const {
    time += 1e-6;
    if (time < start || time >= end()) return 0.0f;
    double w = 1.0;
    if (ease_in > 0.0 && time < start + ease_in) w = (time - start) / ease_in;
    if (ease_out > 0.0 && time > end() - ease_out) w = std::min(w, (end() - time) / ease_out);
    return static_cast<float>(w);
  }
};

}  // namespace engine
