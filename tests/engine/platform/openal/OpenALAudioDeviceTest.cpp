/*
 * Plays synthesized clips through a loopback OpenAL device and judges the rendered samples by
 * their RMS, so no sound card is needed. The fixture hands the device to an AudioSystem and keeps
 * a plain pointer to it. Calls on the two sources reach the output only through an engine step
 * followed by a render, which frame() pairs up. The last test uses a device that failed to open
 * and checks that playback time still advances.
 */
#include "engine/platform/openal/OpenALAudioDevice.h"

#include <gtest/gtest.h>

#include "NeedsDevice.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::AudioSource;
using engine::ClipPtr;
using engine::OpenALAudioDevice;
using engine::Synth;

namespace {

constexpr int kRate = 44100;
constexpr double kFrame = 0.05;  // seconds of one engine frame
constexpr float kHeard = 0.01f;  // RMS
// The gap up to kHeard is deliberate: a level between the two counts as neither heard nor silent
// and fails both checks.
constexpr float kSilent = 1e-4f;

// Stand-ins for the game's clips, made the same way: a chord loop, a short click, a horn loop.
ClipPtr music_clip() {
  Synth s(22050, 2.0, true);
  Synth::Tone pad{Synth::Wave::Saw, {0.05, 0.2, 0.7f, 0.3}, 0.3f};
  pad.lowpass_hz = 1500;
  for (const char* n : {"C4", "E4", "G4"}) s.note(0.0, 1.7, Synth::note_hz(Synth::midi(n)), pad);
  s.normalize(0.8f);
  return s.clip("music");
}
ClipPtr click_clip() {
  Synth s(44100, 0.06);
  s.note(0.0, 0.01, 0, {Synth::Wave::Noise, {0.001, 0.03, 0.0f, 0.02}, 1.0f});
  s.normalize(0.7f);
  return s.clip("click");
}
ClipPtr horn_clip() {
  Synth s(22050, 0.5, true);
  s.note(0.0, 0.5, 186, {Synth::Wave::Saw, {0, 0, 1.0f, 0}, 0.5f});
  s.lowpass(1200);
  s.normalize(0.8f);
  return s.clip("horn");
}
// Loud for its first half, silent for its second: tells a restart from playing on.
ClipPtr half_clip() {
  Synth s(22050, 1.0);
  s.note(0.0, 0.5, 440, {Synth::Wave::Sine, {0.001, 0, 1.0f, 0.001}, 0.8f});
  return s.clip("half");
}

// `from` counts single interleaved values, not stereo frames. A start at or past the end returns 0
// instead of dividing by zero.
float rms(const std::vector<float>& v, std::size_t from = 0) {
  double sum = 0;
  for (std::size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
  return v.size() > from ? static_cast<float>(std::sqrt(sum / double(v.size() - from))) : 0.0f;
}

// Members are destroyed in reverse order, so `audio` goes before the engine it was built on.
// `device` is borrowed from `audio` and is valid only while that holds the device.
struct OpenALAudioDeviceTest : ::testing::Test {
  engine::Engine engine;
  std::optional<engine::AudioSystem> audio;
  OpenALAudioDevice* device = nullptr;
  AudioSource* music = nullptr;
  AudioSource* sfx = nullptr;

  void SetUp() override {
    auto d = OpenALAudioDevice::loopback(kRate);
    // Must run before the device is moved away, since a skip reads its error text.
    SW_NEEDS_DEVICE(d->ok(), "no OpenAL loopback: " << d->error());
    device = d.get();
    audio.emplace(engine, std::move(d));
    engine.add_scene("A", [](engine::Scene& s) {
      s.create("music").add_component<AudioSource>();
      s.create("sfx").add_component<AudioSource>();
    });
    engine.load_scene("A");
    // These pointers belong to the loaded scene and have to be fetched again after every
    // load_scene().
    music = engine.find("music")->get_component<AudioSource>();
    sfx = engine.find("sfx")->get_component<AudioSource>();
  }

  // One engine frame, then the samples it would have played; returns their RMS. The first
  // few milliseconds are left out, where OpenAL may still be fading a stopped voice.
  float frame(double dt = kFrame) {
    engine.step(dt);
    const auto out = device->render(static_cast<int>(dt * kRate));
    // At 44100 Hz the skip is 441 sample frames, times the channel count because the samples are
    // interleaved.
    return rms(out, static_cast<std::size_t>(0.01 * kRate) * OpenALAudioDevice::kChannels);
  }
};

TEST_F(OpenALAudioDeviceTest, MusicClickAndHornAreHeardAndFallSilentWhenStopped) {
  struct Case {
    const char* name;
    ClipPtr clip;
    bool loop;
  };
  for (const Case& c : {Case{"music", music_clip(), true}, Case{"horn", horn_clip(), true},
                        Case{"click", click_clip(), false}}) {
    SCOPED_TRACE(c.name);
    music->set_clip(c.clip);
    music->set_loop(c.loop);
    music->play();
    EXPECT_GT(frame(0.04), kHeard);
    // The music switch stops the music source, as a stopped horn or a finished click.
    if (c.loop) music->stop();
    // An unmeasured frame: it carries the stop to the device, and takes the 0.06 s click to 0.04 +
    // 0.05 = 0.09 s, past its end.
    frame();
    EXPECT_LT(frame(), kSilent);
    EXPECT_EQ(device->playing_voices(), 0);
  }
  sfx->play_one_shot(click_clip());
  EXPECT_GT(frame(0.04), kHeard);
  EXPECT_LT(frame(), kSilent);
}

TEST_F(OpenALAudioDeviceTest, LoopingClipKeepsSoundingAcrossManyLengthsNonLoopingOneEnds) {
  music->set_clip(horn_clip());
  music->set_loop(true);
  music->play();
  // 40 frames of 0.05 s make 2 s, four passes of the loop, so a gap at any wrap would be caught.
  for (int i = 0; i < 40; ++i) ASSERT_GT(frame(), kHeard) << "frame " << i << " of a 0.5 s loop";
  EXPECT_TRUE(music->is_playing());

  music->set_loop(false);
  music->play();
  // 12 frames are 0.6 s, just longer than the 0.5 s clip.
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_FALSE(music->is_playing());
  EXPECT_LT(frame(), kSilent);
}

TEST_F(OpenALAudioDeviceTest, OneShotsOverlapEachOtherAndTheMainClip) {
  const ClipPtr click = click_clip();
  sfx->play_one_shot(click);
  engine.step(kFrame);
  // Rendered directly because frame() drops the first 10 ms, where much of a click's energy lies.
  const auto one = device->render(static_cast<int>(0.05 * kRate));
  // Lets the first click run out so it cannot add to the pair below.
  frame(0.1);
  sfx->play_one_shot(click);
  sfx->play_one_shot(click);
  engine.step(kFrame);
  EXPECT_EQ(device->playing_voices(), 2);
  const auto two = device->render(static_cast<int>(0.05 * kRate));
  // Identical clips started in the same step are in phase, so their amplitudes add and the RMS
  // doubles; unrelated sounds would give only about 1.41.
  EXPECT_NEAR(rms(two) / rms(one), 2.0f, 0.1f) << "two clicks at once sum";

  music->set_clip(music_clip());
  music->set_loop(true);
  music->play();
  const float alone = frame(0.2);
  sfx->play_one_shot(horn_clip());
  EXPECT_GT(frame(0.2), alone * 1.2f) << "a one-shot adds to the playing music";
  // The horn lasts 0.5 s and only 0.2 s has been rendered, so it still holds a voice beside the
  // music.
  EXPECT_EQ(device->playing_voices(), 2);
}

TEST_F(OpenALAudioDeviceTest, VolumePitchMasterAndRestartReachTheOutput) {
  music->set_clip(horn_clip());
  music->set_loop(true);
  music->play();
  frame();
  const float full = frame();
  music->set_volume(0.5f);
  // One frame is dropped after each change, so that the measured one holds only the new level.
  frame();
  EXPECT_NEAR(frame() / full, 0.5f, 0.05f);
  device->set_master_volume(0.0f);
  frame();
  EXPECT_LT(frame(), kSilent);
  // Both volumes go back to full, or the silence check below would pass for the wrong reason.
  device->set_master_volume(1.0f);
  music->set_volume(1.0f);

  // At pitch 2 a 1 s clip whose second half is silent goes quiet after 0.25 s, not 0.5 s.
  music->set_clip(half_clip());
  music->set_loop(false);
  music->set_pitch(2.0f);
  music->play();
  // 6 frames reach 0.3 s: past the tone's end at pitch 2, but well inside it at pitch 1, so an
  // ignored pitch fails the next check.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_LT(frame(), kSilent);
  music->play();
  EXPECT_GT(frame(), kHeard) << "play() while playing starts the clip again";
}

TEST_F(OpenALAudioDeviceTest, SourcesAdvanceAsOnTheNullDevice) {
  // The same script of calls, run once on each device, leaves the same playback state.
  struct State {
    bool playing;
    double position;
    std::size_t shots;
    // Positions are compared exactly, so both devices must advance them by the same arithmetic.
    bool operator==(const State&) const = default;
  };
  const ClipPtr music_loop = music_clip();
  const ClipPtr click = click_clip();
  const auto script = [&](int frame_no) {
    if (frame_no == 0) {
      music->set_clip(music_loop);
      music->set_loop(true);
      music->play();
    }
    // A click starts every 0.1 s and lasts 0.06 s, so each one ends before the next begins.
    if (frame_no % 3 == 0) sfx->play_one_shot(click);
    if (frame_no == 20) music->set_pitch(1.5f);
    if (frame_no == 40) music->stop();
  };
  const auto run = [&] {
    std::vector<State> states;
    for (int i = 0; i < 60; ++i) {
      script(i);
      engine.step(1.0 / 30);
      // 1470 sample frames match the 1/30 s step. The second run has no loopback device and skips
      // this.
      if (device) device->render(kRate / 30);
      states.push_back({music->is_playing(), music->position(), sfx->one_shots().size()});
    }
    return states;
  };
  const auto heard = run();
  // Destroys the OpenAL device too, so `device` must be cleared before run() tests it. The lambdas
  // read the members afresh, and so pick up the new scene's sources.
  audio.reset();
  device = nullptr;
  engine.load_scene("A");
  music = engine.find("music")->get_component<AudioSource>();
  sfx = engine.find("sfx")->get_component<AudioSource>();
  audio.emplace(engine, std::make_unique<engine::NullAudioDevice>());
  EXPECT_TRUE(heard == run());
}

TEST_F(OpenALAudioDeviceTest, ClipsAreUploadedOnceAndReleasedWhenNoSourceUsesThem) {
  const ClipPtr horn = horn_clip();
  music->set_clip(horn);
  music->play();
  sfx->play_one_shot(horn);
  frame();
  EXPECT_EQ(device->cached_clips(), 1u);
  music->stop();
  frame();
  EXPECT_EQ(device->cached_clips(), 1u) << "a stopped source still holds its clip";
  music->set_clip(nullptr);
  // 0.6 s outlasts the 0.5 s horn one-shot, the clip's last user. The local `horn` still refers to
  // the clip, so release follows use by sources, not the pointer's lifetime.
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(device->cached_clips(), 0u);

  music->set_clip(horn);
  music->set_loop(true);
  music->play();
  frame();
  // `music` dangles from here on and must not be used again.
  engine.destroy(music->game_object());
  frame();
  EXPECT_LT(frame(), kSilent) << "a destroyed source falls silent";
  EXPECT_EQ(device->cached_clips(), 0u);
}

TEST_F(OpenALAudioDeviceTest, AOneShotsClipIsReleasedAfterItEndsWithoutAnOpenALError) {
  // The pool voice that played it out still has the buffer attached; deleting a buffer in use
  // fails in OpenAL and leaks it.
  engine::Log::reset_once();
  engine::LogCapture log;
  sfx->play_one_shot(click_clip());
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(device->cached_clips(), 0u);
  // The message is only evaluated on failure, when at least one line exists for front() to return.
  EXPECT_FALSE(log.contains("OpenAL reported error")) << log.lines().front();
}

TEST(OpenALAudioDeviceFallback, AnUnknownOutputLogsAndStillAdvancesSources) {
  engine::LogCapture log;
  // The capture has to exist first, because the constructor itself writes the log line.
  auto d = std::make_unique<OpenALAudioDevice>("no such output");
  EXPECT_FALSE(d->ok());
  EXPECT_TRUE(log.contains("no such output")) << "the log line names the output";
  EXPECT_THROW(d->render(16), std::logic_error);

  engine::Engine engine;
  // Not used by name, but it must stay alive for the engine's steps to advance the source.
  engine::AudioSystem audio(engine, std::move(d));
  engine.add_scene("A", [](engine::Scene& s) { s.create("m").add_component<AudioSource>(); });
  engine.load_scene("A");
  AudioSource* src = engine.find_object_of_type<AudioSource>().get();
  src->set_clip(engine::AudioClip::silence("tick", 0.25));
  src->play();
  engine.step(0.1);
  EXPECT_NEAR(src->position(), 0.1, 1e-9);
  // 0.1 + 0.2 = 0.3 s passes the clip's 0.25 s end.
  engine.step(0.2);
  EXPECT_FALSE(src->is_playing());
}

}  // namespace
