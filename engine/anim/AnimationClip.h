#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// What a track animates on its target object.
enum class AnimatedProperty {
  LocalPosition,  // Vec3, linear
  LocalRotation,  // Quat (stored x, y, z, w), spherical
  LocalScale,     // Vec3, linear
  ImageAlpha,     // the alpha of the target's Image, linear
  Active,         // the target's active flag, held from each key to the next
};

struct Keyframe {
  float time;  // seconds from the clip's start
  Vec4 value;
};

// One property of one object, keyed over time. `path` names the target below the animator's
// object ("Bin/Lid"); empty is the animator's object itself.
struct AnimationTrack {
  std::string path;
  AnimatedProperty property;
  std::vector<Keyframe> keys;  // ascending time

  // Before the first key: the first; after the last: the last.
  Vec4 sample(float time) const;
};

// A marked moment: at `time` the animator calls `operation` with `argument` on the behaviours
// of its own object that have it.
struct AnimationEvent {
  float time;
  std::string operation;
  OpArg argument;
};

// Keyframed tracks and marked moments over a length of time.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name, bool loop = false)
      : name_(std::move(name)), loop_(loop) {}

  const std::string& name() const { return name_; }
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  // Seconds; unless set, the time of the last key or marked moment.
  float length() const;
  void set_length(float seconds) { length_ = seconds; }

  AnimationClip& position(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& rotation(std::string path, std::vector<std::pair<float, Quat>> keys);
  AnimationClip& scale(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& alpha(std::string path, std::vector<std::pair<float, float>> keys);
  AnimationClip& active(std::string path, std::vector<std::pair<float, bool>> keys);
  AnimationClip& event(float time, std::string operation, OpArg argument = {});

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  AnimationClip& add(AnimationTrack track);

  std::string name_;
  bool loop_;
  float length_ = -1.0f;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
