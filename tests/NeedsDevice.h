#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test {

// CI sets CI=true (.ci/run, test.sh): there a display, a GL context and the OpenAL loopback
// device are part of the run, so their absence is a broken run, not a reason to skip.
inline bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace test

// Skips the test when `available` is false (a developer's shell without a display or a sound
// library), with `why` as the reason; under CI=true fails it instead. Use in a test body or in
// SetUp (a fatal failure there keeps the body from running). `why` may be a stream expression.
#define SW_NEEDS_DEVICE(available, why)                                               \
  if (available) {                                                                    \
  } else if (::test::in_ci())                                                         \
    GTEST_FAIL() << "CI=true, yet the test cannot run here (it would skip): " << why; \
  else                                                                                \
    GTEST_SKIP() << why
