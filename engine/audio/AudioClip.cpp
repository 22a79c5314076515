#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sample_rate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sample_rate_(sample_rate),
      channels_(channels) {
  if (sample_rate_ <= 0 || channels_ <= 0)
    throw std::invalid_argument("audio clip '" + name_ +
                                "': sample rate and channels must be positive");
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, double seconds, int sample_rate) {
  const auto n = static_cast<std::size_t>(seconds * sample_rate + 0.5);
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>(n, 0.0f), sample_rate, 1);
}

}  // namespace engine
