#pragma once

// What the frame benchmarks share: one hidden window without vsync, the median and p99 of the
// frame times (milliseconds) with the process's peak memory, and the bare clear-and-swap loop
// every frame is compared against. Needs a display (xvfb-run); without one a benchmark skips.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/platform/desktop/DesktopWindow.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline engine::DesktopWindow* window() {
  static std::unique_ptr<engine::DesktopWindow> w = [] {
    engine::DesktopWindow::Options o;
    o.vsync = false;
    o.visible = false;
    return engine::DesktopWindow::open(o);
  }();
  return w.get();
}

inline void report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_rss_mib"] = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kB on Linux
}

inline void clear_and_swap(benchmark::State& state) {
  auto* w = window();
  if (!w) {
    state.SkipWithError("no display");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w->poll_events();
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    w->swap_buffers();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  report(state, ms);
}

}  // namespace bench
