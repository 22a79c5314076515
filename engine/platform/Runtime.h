#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

namespace engine {

// The engine with its always-present services wired in: the preference store (committed at the
// end of every frame in which it was written, so a crash loses at most that frame), the audio
// device and the platform. Every app (test, sim, desktop, browser) starts from one of these.
class Runtime {
 public:
  Runtime(std::unique_ptr<PrefsBackend> prefs, std::unique_ptr<AudioDevice> audio,
          std::unique_ptr<Platform> platform);
  // Headless: prefs in memory (or `backend`), the null audio device, the headless platform.
  static std::unique_ptr<Runtime> headless(std::unique_ptr<PrefsBackend> backend = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Engine& engine() { return *engine_; }
  Prefs& prefs() { return *prefs_; }
  Platform& platform() { return *platform_; }
  AudioSystem& audio() { return *audio_; }

 private:
  // Torn down in the destructor's own order: audio, then the engine (whose teardown hooks may
  // still write preferences), then the store, which commits as it goes.
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<AudioSystem> audio_;
  Engine::HookId commit_hook_ = 0;
};

}  // namespace engine
