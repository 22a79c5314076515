#pragma once

// What every benchmark program prints beside its figures: the host's load (/proc/loadavg, the
// 1, 5 and 15 minute averages) when it starts and when it ends, since timings taken while other
// builds run say little without it. And, for the programs that open windows, an X connection
// held for the whole run: an Xvfb started without -noreset (plain xvfb-run) resets when its
// last client leaves, and a window opened while it resets finds no display.
//   SKIPWAGON_BENCHMARK_MAIN()  in place of BENCHMARK_MAIN()

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// "1.23 4.56 7.89" (1, 5 and 15 minutes), or "unknown" off Linux.
inline std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(in >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

// The last minute's load average, or -1: a counter beside each benchmark's own figures.
inline double load_1min() {
  std::ifstream in("/proc/loadavg");
  double one = -1.0;
  in >> one;
  return one;
}

// Opens a connection to $DISPLAY through Xlib, loaded at run time so that the benchmarks need
// no X headers or library at build time, and keeps it until the process ends. Without a
// display (or without Xlib) it does nothing and the window benchmarks skip as before.
inline void hold_display() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return;
  using OpenDisplay = void* (*)(const char*);
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  if (open) static_cast<void>(open(nullptr));  // left open: the process's exit closes it
}

inline int run_main(int argc, char** argv) {
  hold_display();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("load_average_at_start", load_average());
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stdout, "load average at the end: %s\n", load_average().c_str());
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

#define SKIPWAGON_BENCHMARK_MAIN()      \
  int main(int argc, char** argv) {     \
    return bench::run_main(argc, argv); \
  }
