/*
 * Builds the engine and its services, then hooks preference commits to the end of each frame,
 * timed by the unscaled delta so that slowed or paused game time does not delay them.
 */
#include "engine/platform/Runtime.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

Runtime::Runtime(std::unique_ptr<PrefsBackend> prefs, std::unique_ptr<AudioDevice> audio,
                 std::unique_ptr<Platform> platform)
    : engine_(std::make_unique<Engine>()),
      platform_(std::move(platform)),
      prefs_(std::make_unique<Prefs>(std::move(prefs))),
      audio_(std::make_unique<AudioSystem>(*engine_, std::move(audio))) {
  // Late in the end-of-frame phase, after every hook that might still write a value.
  commit_hook_ = engine_->add_hook(
      Engine::Phase::EndOfFrame,
      [this](double) { prefs_->commit_when_due(engine_->unscaled_delta()); }, 1000);
}

std::unique_ptr<Runtime> Runtime::headless(std::unique_ptr<PrefsBackend> backend) {
  if (!backend) backend = std::make_unique<MemoryPrefsBackend>();
  return std::make_unique<Runtime>(std::move(backend), std::make_unique<NullAudioDevice>(),
                                   std::make_unique<HeadlessPlatform>());
}

// The hook goes first because it uses prefs_. Audio holds a reference to the engine, so it goes
// before it; platform_ outlives them all.
Runtime::~Runtime() {
  engine_->remove_hook(commit_hook_);
  audio_.reset();
  engine_.reset();
  prefs_.reset();
}

}  // namespace engine
