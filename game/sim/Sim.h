#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/core/Engine.h"
#include "game/sim/SceneLookups.h"
#include "game/sim/SimOptions.h"

namespace engine {
class Runtime;
}

namespace game {
class ScriptRunner;
}

namespace game {

// What the app hands the scene module before the first scene loads.
struct SimSetup {
  engine::Engine& engine;
  SceneLookups& lookups;
  std::uint32_t seed;  // --seed: anything random in the scenes draws from it
};

// The headless game: the runtime (file preference store, null audio, headless platform) with
// physics, animation and the UI on a 1920 × 1080 screen, stepped at 1 / fps seconds a frame
// from the first scene in the build list, driven by a script, the autopilot, or nothing, until
// it ends or the frame limit. Process-wide state (run-state statics, input devices, control
// settings, once-only log keys) is reset first, so several runs in one process start alike.
// Log lines go to `err`.
class Sim {
 public:
  using Setup = std::function<void(SimSetup&)>;
  // Frames a run with neither a script nor the autopilot lasts unless limited otherwise.
  static constexpr std::int64_t kDefaultFrames = 600;

  Sim(SimOptions options, Setup setup, std::ostream& out, std::ostream& err);
  ~Sim();

  // The exit code: 0 success, 1 a failed expect or mission or a run cut short by the limit,
  // 2 a script that cannot run or no scenes to run.
  int run();

  // What the last run played, for benchmarks: zeros when it did not get to the first frame.
  struct Figures {
    std::int64_t frames = 0;
    double game_seconds = 0.0;    // unscaled time the engine ran
    double bullet_seconds = 0.0;  // wall-clock time inside Bullet's own step
  };
  const Figures& figures() const { return figures_; }

 private:
  enum class Session { Ended, Restart };
  struct Run {
    std::optional<std::int64_t> limit;  // frames over all sessions
    std::int64_t frame = 0;
    int code = 0;
  };
  int run_frames();
  // One game from start to its end, a restart, or the frame limit.
  Session run_session(const std::filesystem::path& dir, ScriptRunner* script, bool first, Run& run);
  SimOptions options_;
  Setup setup_;
  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path temp_dir_;
  Figures figures_;
};

}  // namespace game
