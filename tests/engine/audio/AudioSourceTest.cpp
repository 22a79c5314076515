/*
 * Plays clips on one AudioSource against a null device and checks when they end, wrap, overlap and
 * restart. The fixture creates the source in a scene, and playback moves on only as the tests step
 * the engine. Clip lengths fall between frame times, so it is clear which frame must end them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

struct AudioSourceTest : ::testing::Test {
  engine::Engine engine;
  // Built on the engine and declared after it, so it is torn down first.
  engine::AudioSystem audio{engine, std::make_unique<engine::NullAudioDevice>()};
  AudioSource* src = nullptr;
  void SetUp() override {
    engine.add_scene("A",
                     [](engine::Scene& s) { s.create("speaker").add_component<AudioSource>(); });
    engine.load_scene("A");
    src = engine.find_object_of_type<AudioSource>().get();
  }
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
};

TEST_F(AudioSourceTest, NonLoopingClipEndsAtItsLengthLoopingOneWraps) {
  src->set_clip(AudioClip::silence("click", 0.35));
  src->play();
  frames(3);
  EXPECT_TRUE(src->is_playing());
  EXPECT_NEAR(src->position(), 0.3, 1e-9);
  frames(1);
  EXPECT_FALSE(src->is_playing()) << "0.4 s of playback passed a 0.35 s clip";

  src->set_loop(true);
  src->play();
  // Playback began again from 0, and 0.4 s in a 0.35 s loop leaves 0.05 s.
  frames(4);
  EXPECT_TRUE(src->is_playing());
  EXPECT_NEAR(src->position(), 0.05, 1e-9);
}

TEST_F(AudioSourceTest, AClipMadeOnFirstReadPlaysItsFullLengthHeadlessWithoutBeingMade) {
  int made = 0;
  // The length comes from the declared count and rate, 35 samples at 100 per second, so it is
  // known before the recipe has run.
  auto clip = std::make_shared<AudioClip>(
      "song", 35, [&made] { return ++made, std::vector<float>(35, 0.25f); }, 100);
  EXPECT_DOUBLE_EQ(clip->length(), 0.35);
  src->set_clip(clip);
  src->play();
  frames(3);
  EXPECT_TRUE(src->is_playing());
  frames(1);
  EXPECT_FALSE(src->is_playing()) << "ends at the length it was given";
  EXPECT_EQ(made, 0) << "the null device never reads samples";
  EXPECT_FALSE(clip->made());

  // The first read runs the recipe and later reads reuse its result, so the count stays at 1.
  EXPECT_EQ(clip->samples(), std::vector<float>(35, 0.25f));
  EXPECT_EQ(clip->samples().size(), 35u);
  EXPECT_EQ(made, 1) << "made once";
  EXPECT_TRUE(clip->made());

  // Ten samples are promised and nine delivered. Construction succeeds, and the mismatch shows
  // only on the first read.
  AudioClip wrong(
      "short", 10, [] { return std::vector<float>(9); }, 100);
  EXPECT_THROW(wrong.samples(), std::logic_error) << "a recipe that breaks its promised length";
}

TEST_F(AudioSourceTest, PlaybackRunsInRealTimeEvenWhenTheGameIsFrozen) {
  src->set_clip(AudioClip::silence("tick", 0.25));
  src->play();
  engine.set_time_scale(0);
  // 0.3 s of real time outlasts the 0.25 s clip although game time stands still.
  frames(3);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEndOnTheirOwn) {
  src->set_clip(AudioClip::silence("music", 10));
  src->set_loop(true);
  src->play();
  src->play_one_shot(AudioClip::silence("click", 0.15), 0.5f);
  src->play_one_shot(AudioClip::silence("click", 0.15));
  EXPECT_EQ(src->one_shots().size(), 2u);
  // At 0.1 s both 0.15 s one-shots are still sounding; the next frame, at 0.2 s, removes them.
  frames(1);
  EXPECT_EQ(src->one_shots().size(), 2u);
  frames(1);
  EXPECT_TRUE(src->one_shots().empty());
  EXPECT_TRUE(src->is_playing());
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnLoadRestarts) {
  src->set_clip(AudioClip::silence("music", 10));
  src->set_play_on_load(true);
  src->play();
  frames(2);
  src->game_object().set_active(false);
  EXPECT_FALSE(src->is_playing());
  // Restarts because of the play-on-load flag, and from 0, not from the 0.2 s reached before.
  src->game_object().set_active(true);
  EXPECT_TRUE(src->is_playing());
  EXPECT_EQ(src->position(), 0.0);
  src->stop();
  EXPECT_FALSE(src->any_playing());
}

}  // namespace
