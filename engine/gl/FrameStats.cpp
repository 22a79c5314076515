/*
 * Takes a millisecond reading whose origin depends on the branch compiled, so callers subtract two
 * readings from the same thread; Emscripten builds use the steady clock.
 */
#include "engine/gl/FrameStats.h"

#include <chrono>
#include <ctime>

namespace engine {

double thread_cpu_ms() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
#else
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

}  // namespace engine
