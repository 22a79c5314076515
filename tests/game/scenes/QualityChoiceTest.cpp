/*
 * Checks how a render quality level is settled, either at once or by measuring frames. Each test
 * builds a choice over an in-memory preference store and a callback that records every applied
 * resolution scale, then compares that record and the stored word with what is expected. The first
 * test covers what construction alone decides, the second feeds frame times until measuring ends.
 */
#include "game/scenes/QualityChoice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

namespace {

using engine::QualityLevel;
using engine::RenderQuality;
using game::PrefKeys;
using game::QualityChoice;

struct Device {
  engine::Prefs prefs{std::make_unique<engine::MemoryPrefsBackend>()};
  std::vector<float> applied;  // resolution scales handed to the renderer, in order
  std::ostringstream log;

  // The callback captures `this` and the choice is given the address of `log`, so the Device has
  // to outlive the choice and stay in place.
  QualityChoice choose(std::optional<QualityLevel> given, bool may_probe) {
    return QualityChoice(
        prefs, given, may_probe,
        [this](const RenderQuality& q) { applied.push_back(q.resolution_scale); }, &log);
  }
};

const float kLow = RenderQuality::of(QualityLevel::Low).resolution_scale;
const float kMedium = RenderQuality::of(QualityLevel::Medium).resolution_scale;

TEST(QualityChoice, AGivenLevelWinsAndIsKeptElseTheKeptOneElseNoneWithoutAProbe) {
  struct Case {
    const char* what;
    std::optional<QualityLevel> given;
    const char* kept_before;
    bool may_probe;
    std::vector<float> applied;
    const char* kept_after;
    bool probing;
  };
  const Case cases[] = {
      {"given beats kept", QualityLevel::Low, "medium", true, {kLow}, "low", false},
      {"kept", std::nullopt, "medium", true, {kMedium}, "medium", false},
      {"nothing kept: measure", std::nullopt, "", true, {}, "", true},
      {"a kept word that is no level: measure", std::nullopt, "ultra", true, {}, "ultra", true},
      {"screenshot run: the default, unmeasured", std::nullopt, "", false, {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Device run;
    // An empty `kept_before` leaves the key unset, which then reads back as the empty string.
    if (*c.kept_before) run.prefs.set_string(PrefKeys::RenderQuality, c.kept_before);
    const QualityChoice choice = run.choose(c.given, c.may_probe);
    EXPECT_EQ(run.applied, c.applied);
    EXPECT_EQ(run.prefs.get_string(PrefKeys::RenderQuality), c.kept_after);
    EXPECT_EQ(choice.probing(), c.probing);
  }
}

TEST(QualityChoice, OnlyDrivingFramesAreMeasuredAndTheChoiceIsAppliedAndKeptOnce) {
  Device run;
  QualityChoice choice = run.choose(std::nullopt, true);
  // Slow menus say nothing about driving.
  for (int i = 0; i < 2000; ++i) choice.frame(0.2, false);
  EXPECT_TRUE(choice.probing());
  EXPECT_TRUE(run.applied.empty());
  // A phone that takes 50 ms a frame while driving gets the low level, from then on, and
  // within the first seconds of driving, not after a minute of slideshow.
  double driven_s = 0.0;
  // The cap of 2000 ends the loop even if probing never does. At 0.05 s a frame, the 5 s limit
  // below leaves room for about 100 frames.
  for (int i = 0; i < 2000 && choice.probing(); ++i) {
    choice.frame(0.05, true);
    driven_s += 0.05;
  }
  EXPECT_FALSE(choice.probing());
  EXPECT_LE(driven_s, 5.0);
  EXPECT_EQ(run.applied, std::vector<float>{kLow});
  EXPECT_EQ(run.prefs.get_string(PrefKeys::RenderQuality), "low");
  EXPECT_NE(run.log.str().find("render quality low, from a median frame of 50.0 ms"),
            std::string::npos)
      << run.log.str();
  // Frames ten times faster, 5 ms instead of 50, must not reopen the choice.
  for (int i = 0; i < 500; ++i) choice.frame(0.005, true);
  EXPECT_EQ(run.applied.size(), 1u) << "decided once";
}

}  // namespace
