#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved float PCM samples in [-1, 1].
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sample_rate = 44100,
            int channels = 1);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sample_rate() const { return sample_rate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds of playback at normal pitch.
  double length() const { return static_cast<double>(frames()) / sample_rate_; }

  // A silent clip of the given length, for tests and placeholders.
  static std::shared_ptr<AudioClip> silence(std::string name, double seconds,
                                            int sample_rate = 8000);

 private:
  std::string name_;
  std::vector<float> samples_;
  int sample_rate_;
  int channels_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
