#pragma once

#include <cstdint>

namespace engine {

// What one pass of the last frame cost: draw calls and triangles submitted, and the calling
// thread's CPU time inside the pass, ms: a software driver shades the vertices and bins the
// triangles inside the calls, so this is most of the pass's cost. The world's excludes its
// shadow map's.
struct PassStats {
  int draw_calls = 0;
  std::int64_t triangles = 0;
  double cpu_ms = 0.0;
};
struct FrameStats {
  PassStats shadow, world, minimap, ui;
};

// The calling thread's CPU time, ms (wall time where the platform has no thread clock).
double thread_cpu_ms();

// Adds what was submitted since `calls0`/`tris0` to `pass`.
inline void account(PassStats& pass, int calls, std::int64_t tris, int calls0, std::int64_t tris0) {
  pass.draw_calls += calls - calls0;
  pass.triangles += tris - tris0;
}

}  // namespace engine
