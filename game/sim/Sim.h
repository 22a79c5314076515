#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/core/Engine.h"
#include "game/scenes/SceneAssets.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/SceneLookups.h"
#include "game/sim/SimOptions.h"

namespace engine {
class Runtime;
}

namespace game {
class ScriptRunner;
}

namespace game {

// The headless game: the game's runtime (GameRuntime: a file preference store, null audio, the
// headless platform, the UI on a 1920 × 1080 screen, nothing drawn), stepped at 1 / fps seconds a
// frame from the first scene in the build list, driven by a script, the autopilot, or nothing,
// until it ends or the frame limit. Process-wide state (run-state statics, input devices, control
// settings, once-only log keys) is reset first, so several runs in one process start alike.
// Log lines go to `err`.
class Sim {
 public:
  using Setup = std::function<void(SimSetup&)>;
  // Frames a run with neither a script nor the autopilot lasts unless limited otherwise.
  static constexpr std::int64_t kDefaultFrames = 600;

  // The game itself, from its loaded content (every restart builds on the same).
  Sim(SimOptions options, std::optional<SceneAssets> game, std::ostream& out, std::ostream& err);
  // A fixture game: `setup` registers its scenes.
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
  std::optional<SceneAssets> assets_;
  Setup setup_;
  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path temp_dir_;
  Figures figures_;
};

}  // namespace game
