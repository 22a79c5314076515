/*
 * Runs the sound controller and the sound and music switches through scene loads on a headless
 * audio device. Each scene brings its own controller and music source, while the first Constants
 * object is kept across loads. The tests reach both through the GameController registry, flip a
 * switch or call an operation, then inspect the source and the stored preference. Button clicks
 * are one-shots on the music source, so a single source shows both music and clicks.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/PrefKeys.h"
#include "game/core/SoundController.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Scene;
using game::Constants;
using game::GameController;
using game::PrefKeys;
using game::SoundController;

namespace {

struct SoundTest : test::CoreFixture {
  // Shared by every controller built here, so a test can compare a played one-shot with this exact
  // clip.
  engine::ClipPtr click = AudioClip::silence("click", 0.1);

  SoundTest() {
    // Both scenes carry a sound controller whose source starts its looping clip on load, and a
    // Constants copy; "Twice" carries two of each.
    engine.add_scene("MainMenu",
                     [this](Scene& s) { add_sound(s, "menu music"), add_constants(s); });
    engine.add_scene("GamePlay",
                     [this](Scene& s) { add_sound(s, "drive music"), add_constants(s); });
    // Creation order matters: "one" and its Constants come first, so they are the pair expected to
    // survive.
    engine.add_scene("Twice", [this](Scene& s) {
      add_sound(s, "one"), add_constants(s), add_sound(s, "two"), add_constants(s);
    });
    engine.add_scene("NoConstants", [this](Scene& s) { add_sound(s, "bare"); });
  }

  // The source sits on the same object and is added before the controller. ref_AudioSourceBG is
  // not assigned here, although music() reads it, so finding the source is left to the controller.
  void add_sound(Scene& s, const std::string& clip) {
    GameObject& o = s.create("Sound " + clip);
    auto& source = o.add_component<AudioSource>();
    source.set_clip(AudioClip::silence(clip, 10));
    source.set_loop(true);
    source.set_play_on_load(true);
    auto& sound = o.add_component<SoundController>();
    sound.ButtonSound = click;
    for (const char* t : {"track0", "track1", "track2"})
      sound.carMusic.push_back(AudioClip::silence(t, 10));
  }
  void add_constants(Scene& s) { s.create("Constants").add_component<Constants>(); }

  // The step runs the first frame, so start methods have run and destroyed objects have been
  // released before a test looks.
  void open(const char* scene) {
    engine.load_scene(scene);
    engine.step(kDt);
  }
  // These look the objects up again on every call. A reference held across a scene load would
  // still point at the previous scene's controller.
  GameController& reg() { return *GameController::Instance(); }
  SoundController& sound() { return *reg().ref_soundController; }
  Constants& constants() { return *reg().ref_Constants; }
  AudioSource& music() { return *sound().ref_AudioSourceBG; }
  std::size_t clicks() { return music().one_shots().size(); }
};

TEST_F(SoundTest, SecondControllerAndConstantsDestroyThemselves) {
  open("Twice");
  EXPECT_EQ(engine.find_objects_of_type<SoundController>().size(), 1u);
  EXPECT_EQ(engine.find_objects_of_type<Constants>().size(), 1u);
  EXPECT_EQ(music().clip()->name(), "one");
  // Counting objects rather than components shows that the duplicate removes its whole object,
  // including its music source.
  EXPECT_EQ(count_objects("Sound two"), 0);

  // The next scene's controller takes over; its Constants copy gives way to the kept one.
  Constants* kept = &constants();
  open("GamePlay");
  EXPECT_EQ(&constants(), kept);
  EXPECT_EQ(&kept->game_object().scene(), &engine.persistent_scene());
  EXPECT_EQ(engine.find_objects_of_type<Constants>().size(), 1u);
  EXPECT_EQ(music().clip()->name(), "drive music");
}

TEST_F(SoundTest, FirstRunClicksAndMusicPlay) {
  // Nothing is stored yet, and an absent switch reads as on.
  open("MainMenu");
  EXPECT_TRUE(constants()._Get_Sound_Status());
  EXPECT_TRUE(constants()._Get_Music_Status());
  EXPECT_TRUE(music().is_playing());
  sound()._BtnSound();
  ASSERT_EQ(clicks(), 1u);
  EXPECT_EQ(music().one_shots()[0].clip, click);
  EXPECT_TRUE(music().is_playing());  // the click overlaps the music
}

TEST_F(SoundTest, MusicSwitchedOffStopsTheNextScenesMusicBeforeItsFirstFrame) {
  open("MainMenu");
  // The argument is the stored value, so 1 switches the music off and 0 switches it on.
  constants()._Set_Music_Status(1);
  EXPECT_EQ(prefs.get_int(PrefKeys::MusicValue), 1);
  EXPECT_FALSE(music().is_playing());

  // This scene has a new source set to play on load, so only the stored switch can keep it quiet.
  open("GamePlay");
  EXPECT_EQ(music().clip()->name(), "drive music");
  EXPECT_FALSE(music().is_playing());
  EXPECT_EQ(music().position(), 0.0);  // never advanced by the device: nothing was heard

  constants()._Set_Music_Status(0);
  EXPECT_EQ(prefs.get_int(PrefKeys::MusicValue), 0);
  EXPECT_TRUE(music().is_playing());
}

TEST_F(SoundTest, SoundSwitchSilencesOnlyTheClick) {
  open("MainMenu");
  constants()._Set_Sound_Status(5);
  EXPECT_EQ(prefs.get_int(PrefKeys::SoundValue), 1);
  EXPECT_EQ(clicks(), 0u);  // switching off is silent
  sound()._BtnSound();
  EXPECT_EQ(clicks(), 0u);
  EXPECT_TRUE(music().is_playing());

  constants()._Set_Sound_Status(0);
  EXPECT_EQ(clicks(), 1u);  // switching on is confirmed by a click

  prefs.set_int(PrefKeys::SoundValue, 5);  // written from outside the game
  EXPECT_FALSE(constants()._Get_Sound_Status());
  // The operation is found and runs, hence true, but the switch reads as off. The count stays at
  // the one click that confirmed switching on.
  EXPECT_TRUE(sound().call_operation("_BtnSound"));
  EXPECT_EQ(clicks(), 1u);
}

// ref_Constants stays unset in this scene, so the click has to test it before asking for the
// switch, and an unknown switch means no sound.
TEST_F(SoundTest, ClickWithoutConstantsIsSilentNotAnError) {
  engine::LogCapture log;  // the controller's first frame reports the missing switch holder
  open("NoConstants");
  EXPECT_TRUE(sound().call_operation("_BtnSound"));
  EXPECT_EQ(clicks(), 0u);
}

TEST_F(SoundTest, ChangeCarMusicCyclesFromTrackOneAndNotWhileMusicIsOff) {
  open("MainMenu");
  std::string played;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(sound().call_operation("Change_Car_Music"));
    EXPECT_TRUE(music().is_playing());
    played += music().clip()->name() + " ";
  }
  // The index starts at 0 and moves before playing, so the first call gives track1; after track2
  // it wraps to track0.
  EXPECT_EQ(played, "track1 track2 track0 track1 ");

  constants()._Set_Music_Status(1);
  sound().Change_Car_Music();
  sound().Change_Car_Music();
  EXPECT_FALSE(music().is_playing());
  EXPECT_EQ(music().clip()->name(), "track1");

  constants()._Set_Music_Status(0);
  sound().Change_Car_Music();
  // Had the two calls made while off counted, three steps from track1 would have wrapped round to
  // track1 again.
  EXPECT_EQ(music().clip()->name(), "track2");  // the off calls did not advance the track
}

TEST_F(SoundTest, CutsceneVolumeSurvivesARestartOfTheMusic) {
  open("MainMenu");
  // The lowered volume belongs to the source, and neither stopping nor starting the music may
  // reset it. Only IncreaseVolume brings it back from 0.2 to 1.
  sound().call_operation("SlowVolume");
  sound().call_operation("StopBG_Music");
  EXPECT_FALSE(music().is_playing());
  sound().call_operation("Play_backGroundMusic");
  EXPECT_TRUE(music().is_playing());
  EXPECT_FLOAT_EQ(music().volume(), 0.2f);
  sound().call_operation("IncreaseVolume");
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

// Controls call these by name, which the compiler cannot check. A true result shows the name is
// bound, and the state checks show the argument 1 arrived.
TEST_F(SoundTest, SwitchesAreBoundForControls) {
  open("MainMenu");
  EXPECT_TRUE(constants().call_operation("_Set_Music_Status", 1));
  EXPECT_TRUE(constants().call_operation("_Set_Sound_Status", 1));
  EXPECT_FALSE(constants()._Get_Music_Status());
  EXPECT_FALSE(constants()._Get_Sound_Status());
  EXPECT_FALSE(music().is_playing());
}

}  // namespace
