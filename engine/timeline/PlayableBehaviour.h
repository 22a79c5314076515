#pragma once

namespace engine {

// The data a timeline clip carries (a subtitle, a camera cut ...); a track's mixer reads it
// while the clip plays. Derive one class per kind of clip.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
};

}  // namespace engine
