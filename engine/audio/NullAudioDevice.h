#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

// The headless device: no sound card, but playback positions advance and non-looping clips end
// at their length exactly as they would when heard.
class NullAudioDevice final : public AudioDevice {
 public:
  void update(double dt, const std::vector<AudioSource*>& sources) override;
  const char* name() const override { return "null"; }
};

}  // namespace engine
