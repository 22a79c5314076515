// The headless game played by the autopilot, `--autoplay --missions 1` and `all`: wall time
// against the game time played (how many times faster than real time), and the time inside
// Bullet's own step in the same run (the whole against Bullet: what is left to win outside the
// physics engine).
//
// With SKIPWAGON_BASELINE_SIM set to another build's skipwagon-sim, the process benchmarks
// also run that program and this build's, in turn (A B B A ...), with the same arguments, and
// report each one's median wall time and the median of the pairwise ratios baseline / this,
// and each program's own peak memory (the child's maximum resident set, as `time -v` shows it).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include "BenchMain.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/Sim.h"
#include "game/sim/SimOptions.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kMissionLists[] = {"1", "all"};

// Game seconds each mission list plays, from the in-process runs, for the process figures.
std::map<std::string, double>& game_seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_Autoplay(benchmark::State& state) {
  const std::string list = kMissionLists[state.range(0)];
  engine::Mesh::set_keep_geometry(false);  // as skipwagon-sim, which draws nothing
  const auto assets = game::GameRuntime::load_content();
  const auto parsed = game::SimOptions::parse({"--autoplay", "--missions", list});
  std::vector<double> wall, bullet;
  game::Sim::Figures figures;
  for (auto _ : state) {
    std::ostringstream out, err;
    game::Sim sim(parsed.options, assets, out, err);
    const auto began = Clock::now();
    const int code = sim.run();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    state.SetIterationTime(seconds);
    if (code != 0) {
      state.SkipWithError(("the autopilot failed: " + err.str()).c_str());
      return;
    }
    figures = sim.figures();
    wall.push_back(seconds);
    bullet.push_back(figures.bullet_seconds);
  }
  const double w = median(wall), b = median(bullet);
  game_seconds()[list] = figures.game_seconds;
  state.counters["game_s"] = figures.game_seconds;
  state.counters["wall_s"] = w;
  state.counters["x_realtime"] = figures.game_seconds / w;
  state.counters["bullet_s"] = b;
  state.counters["whole_per_bullet"] = b > 0 ? w / b : 0.0;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_rss_mib"] = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kB on Linux
  state.counters["load_1m"] = bench::load_1min();
  state.SetLabel("--missions " + list);
}
BENCHMARK(BM_Autoplay)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

struct ProcessRun {
  double seconds = -1.0;  // wall; negative when the run failed
  double peak_rss_mib = 0.0;
};

// One run of `program` with the autopilot, its output thrown away.
ProcessRun run_process(const std::string& program, const std::string& list) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {program, "--autoplay", "--missions", list};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto began = Clock::now();
  pid_t pid = 0;
  int status = -1;
  rusage ru{};
  const bool ran =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
      wait4(pid, &status, 0, &ru) == pid;
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {seconds, static_cast<double>(ru.ru_maxrss) / 1024.0};  // kB on Linux
}

void BM_AutoplayProcess(benchmark::State& state) {
  const std::string list = kMissionLists[state.range(0)];
  const std::string current =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "skipwagon-sim").string();
  const char* baseline_env = std::getenv("SKIPWAGON_BASELINE_SIM");
  const std::string baseline = baseline_env ? baseline_env : "";
  std::vector<double> now, before, ratio, rss_now, rss_before;
  std::int64_t pair = 0;
  for (auto _ : state) {
    ProcessRun b{0.0, 0.0}, c;
    // Alternate which goes first, so a machine that slows down over the pair favours neither.
    const bool baseline_first = pair++ % 2 == 0;
    if (!baseline.empty() && baseline_first) b = run_process(baseline, list);
    c = run_process(current, list);
    if (!baseline.empty() && !baseline_first) b = run_process(baseline, list);
    if (c.seconds < 0 || b.seconds < 0) {
      state.SkipWithError("a run failed (or the program is missing)");
      return;
    }
    state.SetIterationTime(c.seconds);
    now.push_back(c.seconds);
    rss_now.push_back(c.peak_rss_mib);
    if (!baseline.empty()) {
      before.push_back(b.seconds);
      ratio.push_back(b.seconds / c.seconds);
      rss_before.push_back(b.peak_rss_mib);
    }
  }
  state.counters["wall_s"] = median(now);
  state.counters["peak_rss_mib"] = median(rss_now);
  if (const auto g = game_seconds().find(list); g != game_seconds().end())
    state.counters["x_realtime"] = g->second / median(now);
  if (!baseline.empty()) {
    state.counters["baseline_wall_s"] = median(before);
    state.counters["baseline_per_this"] = median(ratio);
    state.counters["baseline_peak_rss_mib"] = median(rss_before);
  }
  state.counters["load_1m"] = bench::load_1min();
  state.SetLabel("--missions " + list + (baseline.empty() ? "" : " vs " + baseline));
}
BENCHMARK(BM_AutoplayProcess)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

}  // namespace

SKIPWAGON_BENCHMARK_MAIN()
