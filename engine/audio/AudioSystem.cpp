/*
 * Drives the device from an end-of-frame hook that captures `this`, so the destructor removes the
 * hook before device_ is freed and needs the engine still alive.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), device_(std::move(device)) {
  hook_ = engine_.add_hook(Engine::Phase::EndOfFrame,
                           [this](double dt) { device_->update(dt, AudioSource::all()); });
}

AudioSystem::~AudioSystem() {
  engine_.remove_hook(hook_);
}

}  // namespace engine
