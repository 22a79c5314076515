/*
 * Builds clips from chained calls and evaluates their tracks at a given time. The typed builders
 * pack their values into Vec4 keys and pass the track to add(), which sorts it; sample() relies on
 * that order for its search, and length() for finding the last key. Marked moments are kept sorted
 * in the same way.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
Vec4 from_quat(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
// The constructor takes w first although keys store it last: the stored identity (0, 0, 0, 1)
// becomes Quat(1, 0, 0, 0).
Quat to_quat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}
}  // namespace

Vec4 AnimationTrack::sample(float time) const {
  if (keys.empty()) return Vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`. The two returns above ensure that it exists and has a
  // key before it. Where two inner keys share a time, the later one applies from that moment,
  // which gives a sudden jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (property == AnimatedProperty::Active) return a.value;
  const float span = b.time - a.time;
  // For keys of 10 at 1 s and 20 at 3 s, a time of 1.5 s gives u = 0.25 and the value 12.5.
  const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
  if (property == AnimatedProperty::LocalRotation)
    return from_quat(glm::slerp(to_quat(a.value), to_quat(b.value), u));
  return a.value + (b.value - a.value) * u;
}

float AnimationClip::length() const {
  // Negative means not set, so an explicit length of 0 is kept.
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const auto& t : tracks_)
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  // A moment at 1.5 s after a last key at 1.0 s extends the clip to 1.5 s.
  for (const auto& e : events_) end = std::max(end, e.time);
  return end;
}

AnimationClip& AnimationClip::add(AnimationTrack track) {
  // The stable sort keeps keys with equal times in the order given, which decides the value
  // sample() returns there.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks_.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::position(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  AnimationTrack t{std::move(path), AnimatedProperty::LocalPosition, {}};
  for (auto& [time, v] : keys) t.keys.push_back({time, Vec4(v, 0.0f)});
  return add(std::move(t));
}

AnimationClip& AnimationClip::rotation(std::string path, std::vector<std::pair<float, Quat>> keys) {
  AnimationTrack t{std::move(path), AnimatedProperty::LocalRotation, {}};
  for (auto& [time, q] : keys) t.keys.push_back({time, from_quat(q)});
  return add(std::move(t));
}

AnimationClip& AnimationClip::scale(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  AnimationTrack t{std::move(path), AnimatedProperty::LocalScale, {}};
  for (auto& [time, v] : keys) t.keys.push_back({time, Vec4(v, 0.0f)});
  return add(std::move(t));
}

AnimationClip& AnimationClip::alpha(std::string path, std::vector<std::pair<float, float>> keys) {
  AnimationTrack t{std::move(path), AnimatedProperty::ImageAlpha, {}};
  for (auto& [time, a] : keys) t.keys.push_back({time, Vec4(a, 0.0f, 0.0f, 0.0f)});
  return add(std::move(t));
}

AnimationClip& AnimationClip::active(std::string path, std::vector<std::pair<float, bool>> keys) {
  AnimationTrack t{std::move(path), AnimatedProperty::Active, {}};
  for (auto& [time, on] : keys) t.keys.push_back({time, Vec4(on ? 1.0f : 0.0f, 0, 0, 0)});
  return add(std::move(t));
}

AnimationClip& AnimationClip::event(float time, std::string operation, OpArg argument) {
  events_.push_back({time, std::move(operation), std::move(argument)});
  std::stable_sort(
      events_.begin(), events_.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return *this;
}

}  // namespace engine
