#include "engine/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A view whose frame costs `fixed` seconds plus `pixels` seconds at full size, scaling with the
// pixel count; `vsync` rounds each frame up to whole 60 Hz refreshes, as a browser's repaint
// callback delivers them; `noise` adds up to that share either way (a fixed sequence).
struct View {
  double fixed, pixels;
  bool vsync = false;
  double noise = 0.0;
};

struct Drive {
  std::vector<float> scales;  // after each frame
  std::vector<double> times;  // seconds since the start, at each frame
  int changes_after(double t) const {
    int n = 0;
    for (std::size_t i = 1; i < scales.size(); ++i)
      if (times[i] >= t && scales[i] != scales[i - 1]) ++n;
    return n;
  }
};

Drive drive(DynamicResolution& d, const View& v, double seconds, Drive run = {}) {
  unsigned seed = 12345;
  double t = run.times.empty() ? 0.0 : run.times.back();
  const double end = t + seconds;
  while (t < end) {
    const double s = d.scale();
    double frame = v.fixed + v.pixels * s * s;
    seed = seed * 1103515245u + 12345u;
    frame *= 1.0 + v.noise * ((seed >> 16) % 2001 / 1000.0 - 1.0);
    if (v.vsync) frame = std::ceil(frame / (1.0 / 60) - 1e-9) * (1.0 / 60);
    d.frame(frame, true);
    t += frame;
    run.scales.push_back(d.scale());
    run.times.push_back(t);
  }
  return run;
}

struct Case {
  const char* name;
  View view;
  float low, high;  // where the scale settles
};

class DynamicResolutionTest : public ::testing::TestWithParam<Case> {};

// Within the budget (1/30 s) where the floor allows it, settled within ten seconds and steady
// for the twenty after: the picture does not pump.
TEST_P(DynamicResolutionTest, SettlesWithinTheBudgetAndStaysThere) {
  const Case& c = GetParam();
  DynamicResolution d;
  const Drive run = drive(d, c.view, 30.0);
  EXPECT_GE(d.scale(), c.low);
  EXPECT_LE(d.scale(), c.high);
  EXPECT_LE(run.changes_after(10.0), c.view.noise > 0 ? 2 : 0) << "changes in the last 20 s";
  for (float s : run.scales) {
    EXPECT_GE(s, 0.5f) << "never below the floor";
    EXPECT_LE(s, 1.0f);
  }
  const double s = d.scale();
  const double frame = c.view.fixed + c.view.pixels * s * s;
  if (s > 0.5f) {
    EXPECT_LE(frame, d.options().budget * 1.08) << "the settled frame fits";
  }
}

INSTANTIATE_TEST_SUITE_P(Views, DynamicResolutionTest,
                         ::testing::Values(
                             // 64 ms at full size: the pixels fit the budget at about 0.70.
                             Case{"heavy", {0.004, 0.060}, 0.60f, 0.72f},
                             Case{"heavy_noisy", {0.004, 0.060, false, 0.2}, 0.55f, 0.75f},
                             // Frames come in whole refreshes: 33 ms holds, 50 ms does not.
                             Case{"heavy_vsync", {0.004, 0.060, true}, 0.55f, 0.80f},
                             Case{"light", {0.008, 0.010}, 1.0f, 1.0f},
                             Case{"light_vsync", {0.008, 0.010, true}, 1.0f, 1.0f},
                             // Over the budget even at the floor: the floor, not below.
                             Case{"hopeless", {0.030, 0.200}, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DynamicResolution, ComesBackUpWhenTheViewGetsLighter) {
  DynamicResolution d;
  Drive run = drive(d, {0.004, 0.060}, 15.0);
  ASSERT_LT(d.scale(), 0.8f);
  run = drive(d, {0.004, 0.015}, 15.0, run);
  EXPECT_EQ(d.scale(), 1.0f);
}

TEST(DynamicResolution, HitchesAndFramesOutsideDrivingLeaveTheScale) {
  DynamicResolution d;
  drive(d, {0.004, 0.060}, 15.0);
  const float settled = d.scale();
  ASSERT_LT(settled, 1.0f);
  for (int i = 0; i < 300; ++i) d.frame(0.2, false);  // a menu: slow, not driving
  d.frame(1.5, true);                                 // back from the background
  for (int i = 0; i < 100; ++i) d.frame(0.005, false);
  EXPECT_EQ(d.scale(), settled);
  d.reset();
  EXPECT_EQ(d.scale(), 1.0f);
}

}  // namespace
