/*
 * Runs one headless game to its exit code, stepping it at a fixed rate while a script, the
 * autopilot, the monkey or nothing drives it. run() redirects the log and calls run_frames(),
 * which picks the data folder, loads the script and sets the frame limit, then calls run_session()
 * until a session ends in something other than a restart. Each session builds a new game on the
 * same folder, while the script and the Run with its frame count live on. The driver is set up
 * before the game starts and updated before every frame.
 */
#include "game/sim/Sim.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/DriverControls.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/core/CalendarDay.h"
#include "game/feedback/Haptics.h"
#include "game/sim/Autopilot.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/Monkey.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/RunStateStatics.h"
#include "game/sim/ScriptRunner.h"
#include "game/sim/StateDump.h"

// clang says whether ASan is on through __has_feature, gcc through __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKIPWAGON_HAS_ASAN 1
#endif
#endif
#ifndef SKIPWAGON_HAS_ASAN
#define SKIPWAGON_HAS_ASAN 0
#endif

namespace game {

namespace {

// mkdtemp replaces the X's in the string it is given, so the returned pattern names the folder it
// made. On failure the path is empty, which run_frames() tests, and error says why.
std::filesystem::path make_temp_dir(std::string& error) {
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary folder: " + ec.message();
    return {};
  }
  std::string pattern = (base / "skipwagon-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot create a temporary folder in " + base.string();
    return {};
  }
  return pattern;
}

const char* prefix(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info:
      return "[info] ";
    case engine::LogLevel::Warning:
      return "[warn] ";
    case engine::LogLevel::Error:
      return "[error] ";
  }
  return "";
}

// A frozen frame, in seconds: over a second of this thread's processor time (the game's own
// work; a machine busy with other programs stretches real time, not this), or over five of real
// time (a wait on something outside, which takes no processor time). An unoptimised or sanitizer
// build does the same work many times slower: there the limits only catch hangs.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !SKIPWAGON_HAS_ASAN
constexpr double kSlowBuild = 1.0;
#else
// Multiplies both limits below: such a build calls a frame frozen after 10 s of processor time or
// 50 s of real time.
constexpr double kSlowBuild = 10.0;
#endif
constexpr double kFrozenFrame = 1.0 * kSlowBuild;
constexpr double kFrozenWait = 5.0 * kSlowBuild;

// The last frame's and the slowest frame's processor and real time, seconds.
struct FrameWatch {
  double took = 0.0, waited = 0.0;
  double slowest_frame = 0.0, slowest_wait = 0.0;

  template <class Frame>
  void time(Frame&& frame) {
    const auto before = std::chrono::steady_clock::now();
    const double cpu_before = thread_seconds();
    frame();
    // took and waited are replaced by each frame and judged by frozen(); the slowest figures only
    // grow and serve the verdict after the loop. In an optimised build a frame that works 0.2 s
    // but sleeps 6 s is frozen through waited.
    took = thread_seconds() - cpu_before;
    waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    slowest_frame = std::max(slowest_frame, took);
    slowest_wait = std::max(slowest_wait, waited);
  }
  bool frozen() const { return took > kFrozenFrame || waited > kFrozenWait; }
  bool ever_frozen() const { return slowest_frame > kFrozenFrame || slowest_wait > kFrozenWait; }

  // This clock counts only the calling thread, so both readings must come from the thread that
  // runs the frame. Work done on other threads shows up in the real time alone.
  static double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
};

// The monkey's exit code, with its one line: why it stopped, or its slowest frame.
int monkey_verdict(const Monkey& monkey, bool finished, bool quit, const FrameWatch& watch,
                   std::ostream& out, std::ostream& err) {
  // A frozen frame gets no message here, because run_session() reported it when it left the loop.
  if (!finished) {
    if (quit)
      err << "monkey: the game was quit\n";
    else if (monkey.status() == Monkey::Status::Running && !watch.ever_frozen())
      err << "monkey: the run's limit came first\n";
    return 1;
  }
  if (monkey.status() != Monkey::Status::Succeeded) {
    err << "monkey: " << monkey.failure() << "\n";
    return 1;
  }
  out << "monkey: slowest frame " << static_cast<int>(watch.slowest_frame * 1000)
      << " ms of processor time, " << static_cast<int>(watch.slowest_wait * 1000)
      << " ms of real time\n";
  return 0;
}

}  // namespace

Sim::Sim(SimOptions options, Setup setup, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), setup_(std::move(setup)), out_(out), err_(err) {}

Sim::Sim(SimOptions options, std::optional<SceneAssets> game, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), assets_(std::move(game)), out_(out), err_(err) {}

Sim::~Sim() {
  // temp_dir_ is set only when no data folder was given, so a folder the user named is not
  // removed. The error_code form keeps a failed removal from throwing out of the destructor.
  if (!temp_dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temp_dir_, ec);
  }
}

int Sim::run() {
  if (options_.help) {
    out_ << SimOptions::usage();
    return 0;
  }
  auto previous = engine::Log::set_sink(
      [this](engine::LogLevel level, std::string_view m) { err_ << prefix(level) << m << "\n"; });
  const int code = run_frames();
  engine::Log::set_sink(std::move(previous));
  return code;
}

int Sim::run_frames() {
  std::filesystem::path dir = options_.data_dir;
  if (dir.empty()) {
    std::string error;
    temp_dir_ = dir = make_temp_dir(error);
    if (dir.empty()) {
      err_ << "skipwagon-sim: " << error << "\n";
      return 2;
    }
  }

  std::unique_ptr<ScriptRunner> script;
  if (!options_.script.empty()) {
    script = std::make_unique<ScriptRunner>(out_, err_);
    if (!script->load_file(options_.script.string())) {
      err_ << script->error() << "\n";
      return 2;
    }
  }
  Run run;
  run.limit = options_.frame_limit();
  // Only a run with nothing to drive it gets the default, since it has no end of its own. The test
  // is for an absent limit: --frames 0 is a limit of zero and stays zero.
  if (!run.limit && !script && !options_.autoplay && !options_.monkey) run.limit = kDefaultFrames;
  // A script's `restart` ends the game and starts another on the same store.
  for (bool first = true;; first = false) {
    const Session ended = run_session(dir, script.get(), first, run);
    if (ended != Session::Restart) return run.code;
  }
}

Sim::Session Sim::run_session(const std::filesystem::path& dir, ScriptRunner* script, bool first,
                              Run& run) {
  // What a new process starts from.
  RunStateStatics::reset();
  Haptics::reset_counts();
  engine::InputState::current().clear();
  engine::DriverControls::instance().reset();
  engine::ControlSettings::instance().reset();
  engine::Log::reset_once();
  // The day the game sees: --daily's, else the clock's; a script's `date` line changes it for
  // the rest of the run, restarts included.
  if (first) CalendarDay::set_today(options_.daily);

  GameRuntime::Desc desc;
  desc.store = std::make_unique<engine::FilePrefsBackend>(dir);
  desc.assets = assets_;
  desc.scenes = setup_;
  desc.seed = options_.seed;
  GameRuntime game(std::move(desc));
  engine::Engine& engine = game.engine();
  const double dt = 1.0 / options_.fps;
  engine.set_max_delta(std::max(engine.max_delta(), dt));
  PointerQueue pointer(engine, game.ui());
  SceneLookups& lookups = game.lookups();
  if (engine.scene_count_in_build() == 0) {
    err_ << "skipwagon-sim: no scenes are registered\n";
    run.code = 2;
    return Session::Ended;
  }

  std::unique_ptr<Autopilot> autopilot;
  std::unique_ptr<Monkey> monkey;
  // The script outlives this game: it lets go of it before the game ends.
  struct Detach {
    // Locals are destroyed in reverse order, so this must stay declared after game. It acts on
    // every return below, the restart included.
    ScriptRunner* script;
    ~Detach() {
      if (script) script->detach();
    }
  } detach{script};
  // Needs the engine's scenes, so it has to wait until the game is built. A failure returns
  // through Detach, so detach() is then called although nothing was attached.
  if (script && first && !script->check_scenes(engine)) {
    err_ << script->error() << "\n";
    run.code = 2;
    return Session::Ended;
  }
  if (script) {
    script->attach(engine, pointer, lookups);
    // Done before game.start(), so the first scene finds these preferences. Setting them again
    // after a restart would overwrite what the game has saved since.
    if (first) script->apply_setup();
  } else if (options_.autoplay) {
    autopilot = std::make_unique<Autopilot>(engine, pointer, lookups, out_);
    autopilot->start_autoplay(options_.missions, options_.daily);
  } else if (options_.monkey) {
    monkey = std::make_unique<Monkey>(engine, pointer, lookups, out_, *options_.monkey,
                                      options_.presses, *options_.monkey % 2 == 1);
  }

  game.start();
  FrameWatch watch;
  bool finished = false;
  // A restart does not reset run.frame, so the limit covers all sessions together. It is tested
  // before the driver is asked: with a limit of 600 and no restart there are 600 updates, and a
  // driver that would report its end on the 601st leaves finished false.
  for (; !run.limit || run.frame < *run.limit; ++run.frame) {
    if (script) {
      const auto status = script->update();
      if (status == ScriptRunner::Status::Restart) return Session::Restart;
      if (status == ScriptRunner::Status::Done) {
        finished = true;
        break;
      }
    }
    if (autopilot && autopilot->update() != Autopilot::Status::Running) {
      finished = true;
      break;
    }
    if (monkey && monkey->update() != Monkey::Status::Running) {
      finished = true;
      break;
    }
    if (game.runtime().platform().quit_requested()) break;
    watch.time([&] { game.frame(dt); });
    if (monkey && watch.frozen()) {
      err_ << "monkey: frame " << run.frame << " took " << watch.took << " s of processor time, "
           << watch.waited << " s of real time\n";
      break;
    }
  }

  // Stays 0 for a run with no driver, for which reaching the limit is the normal end.
  int code = 0;
  if (monkey) {
    code = monkey_verdict(*monkey, finished, game.runtime().platform().quit_requested(), watch,
                          out_, err_);
  } else if (script) {
    if (!finished) script->interrupt("the run's limit came first");
    code = script->exit_code();
  } else if (autopilot) {
    if (!finished) {
      err_ << "autoplay: the run's limit came first\n";
      code = 1;
    } else if (autopilot->status() != Autopilot::Status::Succeeded) {
      err_ << "autoplay: " << autopilot->failure() << "\n";
      code = 1;
    }
  }
  // A restart returns before this point, so after several sessions the figures are those of the
  // last game alone, unlike run.frame, which adds up.
  figures_ = {static_cast<std::int64_t>(engine.frame_count()), engine.unscaled_time(),
              game.physics().bullet_seconds()};
  if (options_.state) out_ << StateDump::capture().dump(2) << "\n";
  out_.flush();
  run.code = code;
  return Session::Ended;
}

}  // namespace game
