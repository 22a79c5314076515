/*
 * Finds tracks by name and works out a timeline's length from its clips.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

namespace engine {

int TimelineAsset::track_index(const std::string& name) const {
  for (std::size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i].name == name) return static_cast<int>(i);
  return -1;
}

double TimelineAsset::duration() const {
  // A set length of zero counts too; only a negative one means unset.
  if (duration_ >= 0.0) return duration_;
  double end = 0.0;
  for (const auto& t : tracks_)
    for (const auto& c : t.clips) end = std::max(end, c.end());
  return end;
}

}  // namespace engine
