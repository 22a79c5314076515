/*
 * Holds samples that are either given outright or made by a recipe on the first read; made_once_
 * serves both kinds, so readers call samples() without knowing which they have.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

namespace {

void check_format(const std::string& name, int sample_rate, int channels) {
  if (sample_rate <= 0 || channels <= 0)
    throw std::invalid_argument("audio clip '" + name +
                                "': sample rate and channels must be positive");
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sample_rate, int channels)
    : name_(std::move(name)),
      sample_rate_(sample_rate),
      channels_(channels),
      frames_(0),
      samples_(std::move(samples)) {
  check_format(name_, sample_rate_, channels_);
  // Comes after the format check, as zero channels would divide by zero. An incomplete last frame
  // isn't counted: 5 stereo samples are 2 frames.
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  // Uses up the flag, so samples() never calls the empty make_.
  std::call_once(made_once_, [] {});
}

AudioClip::AudioClip(std::string name, std::size_t frames, Maker make, int sample_rate,
                     int channels)
    : name_(std::move(name)),
      sample_rate_(sample_rate),
      channels_(channels),
      frames_(frames),
      make_(std::move(make)),
      made_(false) {
  check_format(name_, sample_rate_, channels_);
  if (!make_) throw std::invalid_argument("audio clip '" + name_ + "': no recipe for its samples");
}

const std::vector<float>& AudioClip::samples() const {
  // Readers on other threads wait while one makes the samples. If the recipe throws or its count
  // is wrong, the flag stays unset and the next read tries again.
  std::call_once(made_once_, [this] {
    std::vector<float> made = make_();
    if (made.size() != frames_ * static_cast<std::size_t>(channels_))
      throw std::logic_error("audio clip '" + name_ + "': its recipe made " +
                             std::to_string(made.size()) + " samples, not the " +
                             std::to_string(frames_ * static_cast<std::size_t>(channels_)) +
                             " its length promised");
    samples_ = std::move(made);
    make_ = nullptr;
    made_ = true;
  });
  return samples_;
}

bool AudioClip::made() const {
  return made_;
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, double seconds, int sample_rate) {
  // Adding 0.5 before truncating rounds to the nearest sample.
  const auto n = static_cast<std::size_t>(seconds * sample_rate + 0.5);
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>(n, 0.0f), sample_rate, 1);
}

}  // namespace engine
