#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/timeline/TimelineClip.h"
#include "engine/timeline/TrackMixer.h"

namespace engine {

// A row of clips mixed by one kind of mixer into one bound object.
struct TimelineTrack {
  std::string name;
  std::vector<TimelineClip> clips;
  std::function<std::shared_ptr<TrackMixer>()> make_mixer;
};

}  // namespace engine
