#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

// Connects an audio device to the engine's frame: at the end of every frame the device gets
// the live sources and the frame's real time step.
class AudioSystem {
 public:
  AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioDevice& device() { return *device_; }

 private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  Engine::HookId hook_;
};

}  // namespace engine
