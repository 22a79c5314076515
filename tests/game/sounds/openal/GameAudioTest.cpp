/*
 * Plays the game's clips in a small scene with music, a click and a horn, and judges them by the
 * loudness of the rendered output. SetUp moves the device into the audio system and loads the
 * scene, whose builder fills in the controller and constants pointers. The test then advances time
 * only through frame(), which steps the engine and measures the sound of that same stretch.
 */
#include <gtest/gtest.h>

#include "NeedsDevice.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/openal/OpenALAudioDevice.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/controls/Horn.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/SoundController.h"
#include "game/sounds/GameSounds.h"

namespace {

constexpr double kFrame = 0.05;  // seconds per engine frame

float rms(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += double(x) * x;
  return v.empty() ? 0.0f : static_cast<float>(std::sqrt(s / v.size()));
}

// The game's own clips through OpenAL Soft's loopback device: what a player would hear.
struct GameAudioTest : ::testing::Test {
  engine::Prefs prefs{std::make_unique<engine::MemoryPrefsBackend>()};
  engine::Engine e;
  game::GameSounds sounds;
  // Borrowed: SetUp moves ownership into audio, so this is valid only while audio lives.
  engine::OpenALAudioDevice* device = nullptr;
  std::unique_ptr<engine::AudioSystem> audio;
  game::SoundController* controller = nullptr;
  game::Constants* constants = nullptr;

  void SetUp() override {
    auto dev = engine::OpenALAudioDevice::loopback(44100);
    SW_NEEDS_DEVICE(dev->ok(), "no OpenAL loopback: " << dev->error());
    device = dev.get();
    audio = std::make_unique<engine::AudioSystem>(e, std::move(dev));
    e.add_scene("S", [this](engine::Scene& s) {
      constants = &s.create("Constants").add_component<game::Constants>();
      auto& o = s.create("Sound");
      auto& bg = o.add_component<engine::AudioSource>();
      bg.set_clip(sounds.get(game::GameSounds::kMenuMusic));
      bg.set_loop(true);
      bg.set_play_on_load(true);
      controller = &o.add_component<game::SoundController>();
      controller->ButtonSound = sounds.get(game::GameSounds::kClick);
      auto& horn = s.create("Horn");
      horn.add_component<engine::Button>();
      horn.add_component<engine::AudioSource>().set_clip(sounds.get(game::GameSounds::kHorn));
      horn.add_component<game::Horn>();
    });
    e.load_scene("S");
  }
  // Steps one frame and renders what it sounds like.
  float frame() {
    // The step comes first so that changes made by components are in the block rendered next:
    // 44100 * 0.05 = 2205 samples.
    e.step(kFrame);
    return rms(device->render(static_cast<int>(44100 * kFrame)));
  }
};

TEST_F(GameAudioTest, MusicClickAndHornAreHeardAndTheMusicSwitchSilencesTheMusic) {
  float music = 0;
  for (int i = 0; i < 10; ++i) music = std::max(music, frame());
  EXPECT_GT(music, 0.01f) << "the menu music plays";

  constants->_Set_Music_Status(1);
  // This frame's loudness is ignored; the check reads the next one, after the switch has had a
  // frame to take effect.
  frame();
  EXPECT_LT(frame(), 1e-4f) << "music off is silence";

  controller->_BtnSound();
  EXPECT_GT(frame(), 0.01f) << "the click sounds over no music";
  // Four more frames, 0.2 s, let the click run out so that it can't be mistaken for the horn.
  for (int i = 0; i < 4; ++i) frame();

  auto* horn = e.find("Horn")->get_component<engine::Button>();
  horn->pointer_down(1, {});
  float honk = 0;
  // Keeps the quietest of 20 frames, one second in all, so a single silent gap fails. The first
  // pass compares with 1.0 because honk starts at 0, which would otherwise stay the minimum.
  for (int i = 0; i < 20; ++i) honk = std::min(i ? honk : 1.0f, frame());
  EXPECT_GT(honk, 0.01f) << "the horn keeps sounding for as long as it is held";
  horn->pointer_up(1, {}, true);
  frame();
  EXPECT_LT(frame(), 1e-4f);

  constants->_Set_Music_Status(0);
  float back = 0;
  for (int i = 0; i < 10; ++i) back = std::max(back, frame());
  EXPECT_GT(back, 0.01f) << "switched on again, the music restarts";
}

}  // namespace
