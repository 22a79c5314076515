#pragma once

#include <vector>

namespace engine {

class AudioSource;

// Where sources are heard. Every frame the engine hands it the live sources and the real time
// that passed; it advances their playback and, for a real device, plays them.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void update(double dt, const std::vector<AudioSource*>& sources) = 0;
  virtual const char* name() const = 0;
};

}  // namespace engine
