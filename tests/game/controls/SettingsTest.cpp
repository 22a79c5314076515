/*
 * Builds the menu's settings screen and the mission horn from code and drives them through clicks,
 * slider values and pointer events, with a null audio device and prefs held in memory. Tests call
 * open_settings(), which loads a new scene through build() and then shows the screen, so the
 * Controller picks up the prefs and ControlSettings set beforehand. Results are read back from
 * images, texts, active panels, stored prefs and the one-shots on the music source.
 * ControlSettings is one shared object, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/controls/Controller.h"
#include "game/controls/Horn.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/SoundController.h"

using engine::ControlSettings;
using engine::SteeringScheme;

namespace {

constexpr double kDt = 0.05;  // seconds per frame

// The menu scene's settings screen with its four scheme buttons, slider, switches and the
// screens it returns to (plain panels here), plus the in-mission horn button.
struct SettingsTest : ::testing::Test {
  // Declared first because the audio system is built on it and has to be destroyed before it.
  engine::Engine engine;
  engine::Prefs prefs{std::make_unique<engine::MemoryPrefsBackend>()};
  engine::AudioSystem audio{engine, std::make_unique<engine::NullAudioDevice>()};
  engine::UiSystem ui;
  // Long enough that every click of a test is still counted among the one-shots at its end.
  engine::ClipPtr click = engine::AudioClip::silence("click", 60);

  SettingsTest() {
    ControlSettings::instance().reset();
    engine.add_scene("MainMenu", [this](engine::Scene& s) { build(s); });
  }
  ~SettingsTest() override { ControlSettings::instance().reset(); }

  void build(engine::Scene& s) {
    s.create("Constants").add_component<game::Constants>();
    engine::GameObject& sound = s.create("Sound");
    auto& bg = sound.add_component<engine::AudioSource>();
    bg.set_clip(engine::AudioClip::silence("menu music", 600));
    bg.set_play_on_load(true);
    sound.add_component<game::SoundController>().ButtonSound = click;

    engine::GameObject& canvas = s.create("Canvas");
    canvas.add_component<engine::Canvas>();
    for (const char* panel : {"MainMenu", "Garage", "TruckDisplay", "Levels", "Loading"})
      s.create(panel, &canvas).set_active(false);
    engine::GameObject& screen = s.create("Settings", &canvas);
    screen.set_active(false);
    auto& c = screen.add_component<game::Controller>();
    c.mainMenu = *s.find("MainMenu");
    c.truck_Selection = *s.find("Garage");
    c.truckContainer = *s.find("TruckDisplay");
    c.levelSelection = *s.find("Levels");
    c.loadingScreen = *s.find("Loading");
    c.totalCoins = s.create("Coins", &screen).add_component<engine::Text>();
    c.sliderValue = s.create("Percent", &screen).add_component<engine::Text>();
    c.sound = s.create("SoundOn", &screen).add_component<engine::Image>();
    c.music = s.create("MusicOn", &screen).add_component<engine::Image>();
    auto& slider = s.create("Sensitivity", &screen).add_component<engine::Slider>();
    slider.set_range(0.0f, ControlSettings::kMaxTiltSensitivity);
    slider.add_on_value_changed(c, "GyroSensitivity");
    c.sensitivity = slider;
    // The index is the handler's argument and also the position in controlImg, normalSprite and
    // clickedSprite, so the three lists must be filled in the same order as the buttons.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& b = s.create("Scheme" + std::to_string(i), &screen);
      b.add_component<engine::Button>().add_on_click(c, "SetMobileController", i);
      c.controlImg.push_back(b.add_component<engine::Image>("normal" + std::to_string(i)));
      c.normalSprite.push_back("normal" + std::to_string(i));
      c.clickedSprite.push_back("clicked" + std::to_string(i));
    }
    // These three share one handler and differ by the string passed to it. The "Btn." prefix keeps
    // their names apart from the "Sound" object that holds the music source, as objects are found
    // by name.
    for (const char* data : {"Next", "Sound", "Music"})
      s.create(std::string("Btn.") + data, &screen)
          .add_component<engine::Button>()
          .add_on_click(c, "ButtonInput", std::string(data));
    s.create("Back", &screen).add_component<engine::Button>().add_on_click(c, "BackPress");

    engine::GameObject& horn = s.create("Horn", &canvas);
    // Centred at 90% of the width and height, the point that the horn test touches with
    // screen_size() * 0.9f.
    horn.add_component<engine::RectTransform>().place({0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0},
                                                      {120, 120});
    horn.add_component<engine::Image>();
    horn.add_component<engine::Button>();
    auto& honk = horn.add_component<engine::AudioSource>();
    honk.set_clip(engine::AudioClip::silence("horn", 0.5));
    horn.add_component<game::Horn>();
  }

  // The first step lets the scene start while the settings are still hidden; the second runs once
  // they are shown, so their setup is done before a test looks. A repeat call builds a new scene,
  // so references into the earlier one must be fetched again, while ControlSettings and the prefs
  // carry over.
  void open_settings() {
    engine.load_scene("MainMenu");
    engine.step(kDt);
    obj("Settings").set_active(true);
    engine.step(kDt);
  }
  void run_for(double seconds) {
    // The 1e-9 absorbs rounding in the summed steps, so 0.1 s is exactly two frames.
    for (double t = 0; t + 1e-9 < seconds; t += kDt) engine.step(kDt);
  }
  engine::GameObject& obj(const std::string& name) { return *engine.active_scene()->find(name); }
  bool press(const std::string& name) { return obj(name).get_component<engine::Button>()->click(); }
  std::string schemes() {
    std::string out;
    for (int i = 0; i < 4; ++i)
      out += obj("Scheme" + std::to_string(i)).get_component<engine::Image>()->sprite() + " ";
    // Each name is followed by a space, the last one too, which is why the expected strings end in
    // one.
    return out;
  }
  bool image_on(const char* name) { return obj(name).get_component<engine::Image>()->enabled(); }
  // Goes through GameController::Instance(), so a scene has to be loaded first. Button clicks are
  // added to this source as one-shots, which is how clicks() can count them.
  engine::AudioSource& music() {
    return *game::GameController::Instance()->ref_soundController->ref_AudioSourceBG;
  }
  std::size_t clicks() { return music().one_shots().size(); }
};

TEST_F(SettingsTest, SetupShowsThePackagesSchemeSensitivityBalanceAndSwitches) {
  struct Case {
    SteeringScheme scheme;
    float sensitivity;
    const char* percent;
    const char* pictures;
  };
  // The percentage is the sensitivity over the slider's upper end: 4.0 reads 100%, so 1.0 reads
  // 25%. The place of "clicked" gives the button order: 0 tilt, 1 touch buttons, 2 steering wheel,
  // 3 joystick.
  const Case cases[] = {
      {SteeringScheme::TouchButtons, 2.0f, "50%", "normal0 clicked1 normal2 normal3 "},
      {SteeringScheme::Tilt, 4.0f, "100%", "clicked0 normal1 normal2 normal3 "},
      {SteeringScheme::Joystick, 0.0f, "0%", "normal0 normal1 normal2 clicked3 "},
      {SteeringScheme::SteeringWheel, 1.0f, "25%", "normal0 normal1 clicked2 normal3 "},
  };
  prefs.set_int("RewardedCoins", 75);
  // 1 means off for both switches; SoundValue is left unset here and reads as on.
  prefs.set_int("MusicValue", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    ControlSettings::instance().set_scheme(c.scheme);
    ControlSettings::instance().set_tilt_sensitivity(c.sensitivity);
    open_settings();
    EXPECT_EQ(obj("Sensitivity").get_component<engine::Slider>()->value(), c.sensitivity);
    EXPECT_EQ(obj("Percent").get_component<engine::Text>()->text(), c.percent);
    EXPECT_EQ(schemes(), c.pictures);
    EXPECT_EQ(obj("Coins").get_component<engine::Text>()->text(), "Coins : 75");
    EXPECT_TRUE(image_on("SoundOn"));
    EXPECT_FALSE(image_on("MusicOn"));
  }
}

TEST_F(SettingsTest, SchemeButtonsMoveTheHighlightAndSetThePackageAndTheSliderSetsTilt) {
  open_settings();
  press("Scheme2");
  EXPECT_EQ(schemes(), "normal0 normal1 clicked2 normal3 ");
  EXPECT_EQ(ControlSettings::instance().scheme(), SteeringScheme::SteeringWheel);
  press("Scheme0");
  EXPECT_EQ(schemes(), "clicked0 normal1 normal2 normal3 ");
  EXPECT_EQ(ControlSettings::instance().scheme(), SteeringScheme::Tilt);
  EXPECT_EQ(clicks(), 2u);

  obj("Sensitivity").get_component<engine::Slider>()->set_value(3.0f);
  EXPECT_EQ(ControlSettings::instance().tilt_sensitivity(), 3.0f);
  EXPECT_EQ(obj("Percent").get_component<engine::Text>()->text(), "75%");

  // The choice lives for the run: a new visit of the scene shows it again.
  open_settings();
  EXPECT_EQ(schemes(), "clicked0 normal1 normal2 normal3 ");

  // Changed from outside (tilt falling back to the buttons): the highlight follows, silently.
  const std::size_t clicked = clicks();
  ControlSettings::instance().set_scheme(SteeringScheme::TouchButtons);
  // The highlight catches up during a frame, so one step is needed; the click count taken above
  // must not move.
  engine.step(kDt);
  EXPECT_EQ(schemes(), "normal0 clicked1 normal2 normal3 ");
  EXPECT_EQ(clicks(), clicked);
}

TEST_F(SettingsTest, SoundAndMusicTogglesSwitch0point1sAfterThePress) {
  open_settings();
  ASSERT_TRUE(music().is_playing());

  press("Btn.Sound");
  // The click is counted at the press, while the switch follows 0.1 s later. Pressed while on, it
  // clicks once and then goes off in silence; pressed while off, it is silent and adds the second
  // click as it comes on.
  EXPECT_EQ(clicks(), 1u);
  run_for(0.1);
  EXPECT_EQ(prefs.get_int("SoundValue"), 1);
  EXPECT_FALSE(image_on("SoundOn"));
  EXPECT_EQ(clicks(), 1u) << "switching effects off is silent";
  press("Btn.Sound");
  EXPECT_EQ(clicks(), 1u) << "effects are off, so the press itself is silent";
  run_for(0.1);
  EXPECT_EQ(prefs.get_int("SoundValue"), 0);
  EXPECT_TRUE(image_on("SoundOn"));
  EXPECT_EQ(clicks(), 2u) << "switching effects on is confirmed by a click";

  press("Btn.Music");
  run_for(0.1);
  EXPECT_EQ(prefs.get_int("MusicValue"), 1);
  EXPECT_FALSE(image_on("MusicOn"));
  EXPECT_FALSE(music().is_playing());
  press("Btn.Music");
  run_for(0.1);
  EXPECT_EQ(prefs.get_int("MusicValue"), 0);
  EXPECT_TRUE(image_on("MusicOn"));
  EXPECT_TRUE(music().is_playing());
}

TEST_F(SettingsTest, BackReturnsToTheScreenTheMarkerNames) {
  struct Case {
    int marker;
    const char* opens;  // nullptr: nothing
  };
  // Marker 2 also opens TruckDisplay, which is checked apart from the three screens; 7 matches no
  // screen, so Back just closes the settings.
  const Case cases[] = {{1, "MainMenu"}, {2, "Garage"}, {3, "Levels"}, {7, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    open_settings();
    game::GameController::Instance()->switchScreen = c.marker;
    press("Back");
    EXPECT_FALSE(obj("Settings").active_self());
    // c.opens is tested for null first, because comparing a std::string with a null pointer is
    // undefined.
    for (const char* panel : {"MainMenu", "Garage", "Levels"})
      EXPECT_EQ(obj(panel).active_self(), c.opens && std::string(panel) == c.opens) << panel;
    EXPECT_EQ(obj("TruckDisplay").active_self(), c.marker == 2);
  }
}

TEST_F(SettingsTest, BackOverTheMainMenuOnlyClosesTheSettingsAndNextOpensTheLoadingScreen) {
  open_settings();
  obj("MainMenu").set_active(true);
  // With the main menu already open the marker has no effect; otherwise 3 would open Levels.
  game::GameController::Instance()->switchScreen = 3;
  press("Back");
  EXPECT_FALSE(obj("Settings").active_self());
  EXPECT_FALSE(obj("Levels").active_self());

  obj("Settings").set_active(true);
  press("Btn.Next");
  // Next also acts after a delay: at 0.05 s the settings are still open, and the second step swaps
  // the screens.
  engine.step(kDt);
  EXPECT_TRUE(obj("Settings").active_self());
  engine.step(kDt);
  EXPECT_TRUE(obj("Loading").active_self());
  EXPECT_FALSE(obj("Settings").active_self());
}

TEST_F(SettingsTest, TheHornLoopsWhileHeldAlsoWithSoundEffectsOff) {
  for (int effects : {0, 1}) {
    SCOPED_TRACE(effects);
    prefs.set_int("SoundValue", effects);
    open_settings();
    engine::AudioSource& horn = *obj("Horn").get_component<engine::AudioSource>();
    const engine::Vec2 at = ui.screen_size() * 0.9f;
    // The touch goes through the UI system by position, so the horn gets separate down and up
    // events, which a click() on the button would not show.
    ui.pointer_down(0, at);
    run_for(2.0);  // four times the clip
    EXPECT_TRUE(horn.is_playing());
    EXPECT_TRUE(horn.loop());
    ui.pointer_up(0, at);
    // No frame is stepped after the release, so letting go has to stop the sound and clear the
    // loop at once.
    EXPECT_FALSE(horn.is_playing());
    EXPECT_FALSE(horn.loop());
  }
}

}  // namespace
