#pragma once

#include <string>
#include <vector>

#include "engine/timeline/TimelineTrack.h"

namespace engine {

// A cutscene's tracks over a length of timeline time.
class TimelineAsset {
 public:
  explicit TimelineAsset(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  TimelineTrack& add_track(TimelineTrack track) {
    tracks_.push_back(std::move(track));
    return tracks_.back();
  }
  const std::vector<TimelineTrack>& tracks() const { return tracks_; }
  int track_index(const std::string& name) const;

  // Seconds; unless set, the end of the last clip.
  double duration() const;
  void set_duration(double seconds) { duration_ = seconds; }

 private:
  std::string name_;
  std::vector<TimelineTrack> tracks_;
  double duration_ = -1.0;
};

}  // namespace engine
