#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved float PCM samples in [-1, 1].
//
// A clip may instead be given the recipe for its samples and their count: its length is known at
// once, and the samples are made the first time something reads them. A headless game, whose
// device only advances playback positions, then never pays for sounds nobody hears (the
// synthesised music is megabytes and a quarter of a second to make).
class AudioClip {
 public:
  using Maker = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples, int sample_rate = 44100,
            int channels = 1);
  // `make` must return exactly `frames` × `channels` samples (checked when it runs).
  AudioClip(std::string name, std::size_t frames, Maker make, int sample_rate, int channels = 1);

  const std::string& name() const { return name_; }
  // Makes the samples first if the clip was given a recipe and nothing read them yet.
  const std::vector<float>& samples() const;
  // Whether the samples exist yet.
  bool made() const;
  int sample_rate() const { return sample_rate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  // Seconds of playback at normal pitch.
  double length() const { return static_cast<double>(frames_) / sample_rate_; }

  // A silent clip of the given length, for tests and placeholders.
  static std::shared_ptr<AudioClip> silence(std::string name, double seconds,
                                            int sample_rate = 8000);

 private:
  std::string name_;
  int sample_rate_;
  int channels_;
  std::size_t frames_;
  mutable std::once_flag made_once_;
  mutable Maker make_;  // dropped once the samples exist
  mutable std::vector<float> samples_;
  mutable std::atomic<bool> made_{true};
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
