#pragma once

#include <string>

namespace engine {

// An asynchronous scene load under way. Progress goes from 0 to 1 over several frames; the
// engine switches to the scene by itself at the end of the frame in which it reaches 1.
class AsyncLoad {
 public:
  AsyncLoad(std::string scene_name, int build_index, double duration_seconds)
      : scene_name_(std::move(scene_name)),
        build_index_(build_index),
        duration_(duration_seconds) {}

  const std::string& scene_name() const { return scene_name_; }
  int build_index() const { return build_index_; }
  float progress() const { return progress_; }
  bool done() const { return done_; }

 private:
  friend class Engine;
  std::string scene_name_;
  int build_index_;
  double duration_;  // real seconds from start to the switch
  double elapsed_ = 0.0;
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace engine
