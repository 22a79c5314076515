#include "game/sounds/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

using game::GameSounds;

namespace {

// Built once: every test reads the same clips.
const GameSounds& sounds() {
  static const GameSounds s;
  return s;
}

float rms(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += double(x) * x;
  return v.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / double(v.size())));
}

struct Expected {
  std::string_view name;
  double min_seconds, max_seconds;
  bool loop;
};

// What the game needs of each clip: how long, and whether it repeats.
const Expected kClips[] = {
    {GameSounds::kClick, 0.02, 0.15, false},
    {GameSounds::kMenuMusic, 20, 40, true},
    {GameSounds::kDriveMusic[0], 20, 40, true},
    {GameSounds::kDriveMusic[1], 20, 40, true},
    {GameSounds::kDriveMusic[2], 20, 40, true},
    {GameSounds::kHorn, 0.2, 2, true},
    {GameSounds::kCountdownTick, 0.05, 0.3, false},
    {GameSounds::kCountdownGo, 0.2, 1, false},
    {GameSounds::kTyping, 0.5, 3, true},
    {GameSounds::kCoinCount, 0.2, 2, true},
    {GameSounds::kCivilianDeath, 0.3, 1.5, false},
    {GameSounds::kVoices[0], 1, 4, true},
    {GameSounds::kVoices[1], 1, 4, true},
    {GameSounds::kVoices[2], 1, 4, true},
    {GameSounds::kVoices[3], 1, 4, true},
    {GameSounds::kEngine, 0.5, 3, true},
    {GameSounds::kLoadingComplete, 0.5, 2, false},
    {GameSounds::kUnload, 0.3, 2, false},
};

TEST(GameSounds, EveryClipExistsAtItsLengthAudibleAndWithinFullScale) {
  for (const Expected& e : kClips) {
    SCOPED_TRACE(std::string(e.name));
    const engine::ClipPtr clip = sounds().get(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), e.min_seconds);
    EXPECT_LE(clip->length(), e.max_seconds);
    EXPECT_EQ(sounds().loops(e.name), e.loop);
    EXPECT_GT(rms(clip->samples()), 0.03f) << "silent or nearly";
    const auto [lo, hi] = std::minmax_element(clip->samples().begin(), clip->samples().end());
    EXPECT_GE(*lo, -1.0f);
    EXPECT_LE(*hi, 1.0f);
    EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(),
                            [](float x) { return std::isfinite(x); }));
  }
  // The table covers every clip there is.
  EXPECT_EQ(sounds().names().size(), std::size(kClips));

  // The music and the voices are written only when something reads them (a real device): a
  // headless game never pays for them.
  const GameSounds fresh;
  for (std::string_view name :
       {GameSounds::kMenuMusic, GameSounds::kDriveMusic[0], GameSounds::kVoices[3]}) {
    SCOPED_TRACE(std::string(name));
    const engine::ClipPtr music = fresh.get(name);
    EXPECT_FALSE(music->made());
    EXPECT_EQ(music->samples(), sounds().get(name)->samples()) << "the same loop either way";
  }

  engine::LogCapture log;
  EXPECT_FALSE(sounds().get("no_such_clip"));
  EXPECT_TRUE(log.contains("no_such_clip"));
}

TEST(GameSounds, LoopsJoinWithoutAStepAndOneShotsEndAtRest) {
  for (const std::string& name : sounds().names()) {
    SCOPED_TRACE(name);
    const engine::ClipPtr clip = sounds().get(name);
    const std::vector<float>& s = clip->samples();
    if (!sounds().loops(name)) {
      // Starting or stopping away from zero would click.
      EXPECT_LT(std::abs(s.front()), 0.01f);
      EXPECT_LT(std::abs(s.back()), 0.01f);
      continue;
    }
    // Across the seam the wave moves no more than it does anyway within 5 ms either side: a
    // note cut off at the end, or a tone not a whole number of cycles long, shows as a step.
    const std::size_t near = static_cast<std::size_t>(0.005 * clip->sample_rate());
    float local = 0.0f;
    for (std::size_t i = 1; i < near; ++i) {
      local = std::max(local, std::abs(s[i] - s[i - 1]));
      local = std::max(local, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * local + 0.01f)
        << "first " << s.front() << ", last " << s.back();
  }
}

TEST(GameSounds, BuildingTwiceGivesTheSameSamples) {
  const GameSounds again;
  ASSERT_EQ(again.names(), sounds().names());
  for (const std::string& name : sounds().names())
    EXPECT_TRUE(again.get(name)->samples() == sounds().get(name)->samples()) << name;
}

TEST(GameSounds, CarMusicAndVoicesAreDistinctClips) {
  for (const auto& list : {sounds().car_music(), sounds().voices()}) {
    ASSERT_GE(list.size(), 3u);
    for (std::size_t i = 0; i < list.size(); ++i) {
      ASSERT_TRUE(list[i]);
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(list[i]->samples() == list[j]->samples())
            << list[i]->name() << " and " << list[j]->name();
    }
  }
}

TEST(GameSounds, EnginePitchRisesWithSpeedBetweenIdleAndCap) {
  struct Case {
    double kmh;
    float pitch;
  };
  for (const Case c : {Case{-20, 0.6f}, Case{0, 0.6f}, Case{30, 1.1f}, Case{60, 1.6f},
                       Case{96, 2.2f}, Case{200, 2.2f}})
    EXPECT_NEAR(GameSounds::engine_pitch(c.kmh), c.pitch, 1e-5) << c.kmh << " km/h";
}

}  // namespace
