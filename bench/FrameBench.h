#pragma once

// What the frame benchmarks share: one hidden window without vsync, per-frame wall and
// main-thread CPU times (milliseconds) summarised as median and p99 with each benchmark's peak
// memory, and the bare clear-and-swap loop every frame is compared against. Needs a display
// (xvfb-run); without one a benchmark skips.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/platform/desktop/DesktopWindow.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// A hidden window without vsync, so a frame costs what it costs; null without a display.
inline std::unique_ptr<engine::DesktopWindow> open_window() {
  engine::DesktopWindow::Options o;
  o.vsync = false;
  o.visible = false;
  return engine::DesktopWindow::open(o);
}

// The one window the frame benchmarks share.
inline engine::DesktopWindow* window() {
  static std::unique_ptr<engine::DesktopWindow> w = open_window();
  return w.get();
}

// CPU time of the calling thread, ms: the main thread's own work, whatever the GPU (or, with
// llvmpipe, the driver's worker threads) does meanwhile.
inline double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// CPU time of every thread of the process, ms: with llvmpipe the rasteriser threads' shading
// too. On a loaded machine it moves far less than the wall time, so it tells the work a change
// saved when the wall time is noise.
inline double process_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Wall, main-thread CPU and all threads' CPU time of each timed frame.
struct FrameTimes {
  std::vector<double> wall, cpu, all_cpu;
  double c0 = 0.0, p0 = 0.0;
  Clock::time_point start;
  void begin() {
    start = Clock::now();
    c0 = thread_cpu_ms();
    p0 = process_cpu_ms();
  }
  void end() {
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    cpu.push_back(thread_cpu_ms() - c0);
    all_cpu.push_back(process_cpu_ms() - p0);
  }
};

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline double p99(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Starts a new peak for peak_rss_mib(), so each benchmark reports its own rather than the
// process's so far (the render levels run one after another in one process). Linux only; else
// the peak stays the process's.
inline void reset_peak_rss() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A /proc/self/status field in MiB (given in kB), or -1.
inline double status_mib(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
  return -1.0;
}

// The resident set's peak since reset_peak_rss(), MiB.
inline double peak_rss_mib() {
  const double hwm = status_mib("VmHWM:");
  if (hwm >= 0.0) return hwm;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;  // kB on Linux
}

// The bare loop's medians, kept for the frames measured after it in the same run.
struct Bare {
  double wall_ms = 0.0, cpu_ms = 0.0;
};
inline Bare& bare() {
  static Bare b;
  return b;
}

inline void report(benchmark::State& state, const FrameTimes& t) {
  if (t.wall.empty()) return;
  state.counters["median_ms"] = median(t.wall);
  state.counters["p99_ms"] = p99(t.wall);
  state.counters["cpu_ms"] = median(t.cpu);
  state.counters["all_cpu_ms"] = median(t.all_cpu);
  if (bare().wall_ms > 0.0) {
    state.counters["wall_x_bare"] = median(t.wall) / bare().wall_ms;
    state.counters["cpu_over_bare_ms"] = median(t.cpu) - bare().cpu_ms;
  }
  state.counters["peak_rss_mib"] = peak_rss_mib();
  // What is still resident after the last frame: the peak less what loading needed only for a
  // moment.
  state.counters["rss_mib"] = status_mib("VmRSS:");
  state.counters["load_1m"] = load_1min();
}

inline void clear_and_swap(benchmark::State& state) {
  auto* w = window();
  if (!w) {
    state.SkipWithError("no display");
    return;
  }
  reset_peak_rss();
  FrameTimes t;
  for (auto _ : state) {
    t.begin();
    w->poll_events();
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    w->swap_buffers();
    t.end();
  }
  bare() = {median(t.wall), median(t.cpu)};
  report(state, t);
}

}  // namespace bench
