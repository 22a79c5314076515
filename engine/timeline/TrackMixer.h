#pragma once

#include <vector>

#include "engine/timeline/PlayableBehaviour.h"

namespace engine {

class Object;

// Blends a track's clips into what the track drives (its bound object). One mixer is made
// each time the player starts playing and dropped when it stops.
class TrackMixer {
 public:
  struct Input {
    const PlayableBehaviour* behaviour;  // the clip's data
    float weight;                        // 0 outside the clip, up to 1 inside it
  };
  struct FrameInfo {
    double time;   // seconds of timeline time being shown
    double delta;  // seconds of scaled game time since the last processed frame
    // Evaluated for a preview (scrubbing a paused timeline), not by playing it.
    bool preview;
  };

  virtual ~TrackMixer() = default;
  // Every processed frame; `inputs` holds every clip of the track, in track order. `binding`
  // is the bound object when it exists, else null.
  virtual void process_frame(const FrameInfo& info, const std::vector<Input>& inputs,
                             Object* binding) = 0;
  // The player stopped: give the bound object back what the track changed. `binding` as above.
  virtual void on_graph_stop(Object* /*binding*/) {}
};

}  // namespace engine
