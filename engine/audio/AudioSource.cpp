/*
 * Tracks positions in a main clip and its one-shots, moved on only by advance(), and lists each
 * source from construction to destruction.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioSource*>& registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}
}  // namespace

AudioSource::AudioSource() {
  registry().push_back(this);
}

AudioSource::~AudioSource() {
  std::erase(registry(), this);
}

const std::vector<AudioSource*>& AudioSource::all() {
  return registry();
}

void AudioSource::play() {
  if (!clip_) return;
  playing_ = true;
  position_ = 0.0;
  ++play_serial_;
}

void AudioSource::stop() {
  playing_ = false;
  position_ = 0.0;
  one_shots_.clear();
}

void AudioSource::play_one_shot(ClipPtr clip, float volume_scale) {
  if (!clip) return;
  ++one_shot_count_;
  one_shots_.push_back({std::move(clip), 0.0, volume_scale});
}

void AudioSource::advance(double dt) {
  // At pitch 2, half a real second moves 1 s through the clip, and through the one-shots too.
  const double step = dt * pitch_;
  if (playing_ && clip_) {
    position_ += step;
    const double len = clip_->length();
    if (position_ >= len) {
      // Subtracting the length keeps the overshoot: a 2 s clip at 2.2 s goes on from 0.2. An empty
      // clip stops instead, as subtracting 0 would never finish.
      if (loop_ && len > 0.0) {
        while (position_ >= len) position_ -= len;
      } else {
        playing_ = false;
        position_ = 0.0;
      }
    }
  }
  for (auto& v : one_shots_) v.position += step;
  std::erase_if(one_shots_, [](const Voice& v) { return v.position >= v.clip->length(); });
}

void AudioSource::on_enable() {
  if (play_on_load_) play();
}

void AudioSource::on_disable() {
  stop();
}

}  // namespace engine
