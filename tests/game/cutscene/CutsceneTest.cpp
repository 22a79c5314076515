/*
 * Runs two small hand-built cutscene scenes on a silent audio device and checks, frame by frame,
 * what is spoken, shown and switched off. In the first fixture, open() stores the level number and
 * loads the scene, then step() moves the engine and the fixture's own clock together, so checks
 * can name a second of the sequence. The second fixture does the same for a timeline whose end or
 * skip reveals play. Spoken lines are found by watching the play serial of the dialogue's audio
 * source, and button clicks by counting one-shots on the music's source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SoundController.h"
#include "game/cutscene/CutSceneChecker.h"
#include "game/cutscene/CutsceneDirectorCallback.h"
#include "game/cutscene/cUTsCENE.h"
#include "game/presentation/Level_Instruction.h"

using game::runstate::LevelSelection;

namespace {

constexpr double kDt = 0.05;  // seconds per frame

// The gameplay scene's cutscene: a checker, the cutscene with its two characters, the dialogue
// panel, the fade image and a skip button, the play objects, and the scene's sound controller.
struct CutsceneTest : ::testing::Test {
  // Declared before the audio and animation systems, which are built with a reference to it.
  // Members are destroyed in reverse order, so the engine also outlives them.
  engine::Engine engine;
  engine::Prefs prefs{std::make_unique<engine::MemoryPrefsBackend>()};
  engine::AudioSystem audio{engine, std::make_unique<engine::NullAudioDevice>()};
  engine::AnimationSystem animation{engine};
  double now = 0.0;  // seconds since the scene's first frame

  CutsceneTest() {
    engine.add_scene("GamePlay", [](engine::Scene& s) { build(s); });
  }
  // The level number is static and would otherwise carry over, for example as 9, into whichever
  // test runs next.
  ~CutsceneTest() override { LevelSelection::levelNum = 0; }

  // The states have no clips because the tests read just the state's name and the flag. The flag's
  // name differs between the two characters, "stopTalk" for the driver and "stopChat" for the
  // manager, so the caller passes it in.
  static std::shared_ptr<engine::AnimatorController> machine(const char* flag) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->add_state("Idle", nullptr);
    c->add_state("Walk", nullptr);
    c->add_bool(flag);
    c->add_trigger("walking");
    c->add_transition("Idle", "Walk", {{"walking"}});
    return c;
  }

  // Static, so the registered builder holds no pointer to the fixture. Objects are created before
  // the components that refer to them are filled in, which is why the play objects and the
  // cutscene come before the checker.
  static void build(engine::Scene& s) {
    s.create("Constants").add_component<game::Constants>();
    engine::GameObject& sound = s.create("Sound");
    auto& bg = sound.add_component<engine::AudioSource>();
    bg.set_clip(engine::AudioClip::silence("drive music", 60));
    bg.set_play_on_load(true);
    auto& controller = sound.add_component<game::SoundController>();
    // At 60 s the click outlasts the 40 s that the longest run takes.
    controller.ButtonSound = engine::AudioClip::silence("click", 60);

    engine::GameObject& play = s.create("PlayObjects");
    engine::GameObject& cut = s.create("Cutscene");
    auto& checker = s.create("Checker").add_component<game::CutSceneChecker>();
    checker.allMaterial = play;
    checker.cuttScene = cut;

    auto& scene = cut.add_component<game::cUTsCENE>();
    scene.soundController = controller;
    scene.all_Mat = play;
    scene.truckPos = s.create("TruckPos");
    // The truck stands at a larger x than the driver's start, so walking towards it shows as a
    // growing x.
    scene.truckPos->transform().set_position({20.0f, 0.0f, 0.0f});
    scene.driver = s.create("Driver", &cut);
    scene.driver->add_component<engine::Animator>(machine("stopTalk"));
    scene.driver->add_component<engine::NavAgent>();
    scene.manager = s.create("Manager", &cut);
    scene.manager->add_component<engine::Animator>(machine("stopChat"));
    scene.manager->set_active(false);
    scene.fadeImg = s.create("Fade", &cut);
    scene.fadeImg->set_active(false);
    scene.dialoguePanel = s.create("Dialogue", &cut);
    scene.dialoguePanel->set_active(false);
    scene.dialoguePanel->add_component<engine::AudioSource>();
    scene.dialoguePanel->add_component<game::Level_Instruction>().instructionText =
        s.create("Line", &*scene.dialoguePanel).add_component<engine::Text>();
    // The clips are numbered so that a test can tell from the name whether the lines come in
    // order. At 1.5 s a clip is shorter than the smallest gap between two lines, the 3 s from 5 to
    // 8.
    for (int i = 0; i < 5; ++i) {
      scene.dialogue.push_back("Line " + std::to_string(i));
      scene.dialogueSound.push_back(engine::AudioClip::silence("voice" + std::to_string(i), 1.5));
    }
    s.create("Skip", &cut).add_component<engine::Button>().add_on_click(scene, "SkipCutScene1");
  }

  // The level is set before the load because the tests check which objects are on directly after
  // open(), with no frame in between.
  void open(int level) {
    LevelSelection::levelNum = level;
    engine.load_scene("GamePlay");
    now = 0.0;
  }
  void step() {
    engine.step(kDt);
    now += kDt;
  }
  // Finds switched-off objects too, which the tests need for hidden panels. The name must exist in
  // the scene, since the result is dereferenced without a check.
  engine::GameObject& obj(const char* name) { return *engine.active_scene()->find(name); }
  engine::AudioSource& music() { return *obj("Sound").get_component<engine::AudioSource>(); }
  engine::AudioSource& voice() { return *obj("Dialogue").get_component<engine::AudioSource>(); }
  bool flag(const char* who, const char* name) {
    return obj(who).get_component<engine::Animator>()->get_bool(name);
  }
  std::size_t clicks() { return music().one_shots().size(); }
};

TEST_F(CutsceneTest, TheFirstMissionPlaysTheFiveLinesOnTimeWithTheMusicLowered) {
  open(0);
  EXPECT_FALSE(obj("PlayObjects").active_self());
  std::vector<double> spoken;  // when each voice clip started
  std::uint64_t serial = 0;
  float walked_from = obj("Driver").transform().position().x;
  while (now < 40.0) {
    step();
    // The serial changes when a clip starts. The number of lines noted so far is the index of the
    // new one, so the third start, with two noted, must be "voice2".
    if (voice().play_serial() != serial) {
      serial = voice().play_serial();
      EXPECT_EQ(voice().clip()->name(), "voice" + std::to_string(spoken.size()));
      spoken.push_back(now);
    }
    // Leaves out the first frame, in which the sequence starts, and ends shortly before play
    // begins at about 36.9 s.
    if (now > 0.05 && now < 36.85) {
      ASSERT_FLOAT_EQ(music().volume(), 0.2f) << now;
      ASSERT_FALSE(obj("PlayObjects").active_self()) << now;
    }
    // The clock is a sum of many 0.05 steps and may miss 12.0 by a rounding error, so it is
    // compared within a small margin.
    if (std::abs(now - 12.0) < 1e-6) {  // a manager line: the driver listens
      EXPECT_TRUE(flag("Driver", "stopTalk"));
      EXPECT_TRUE(obj("Manager").active_self());
    }
    if (std::abs(now - 18.0) < 1e-6) {  // a driver line: the manager listens
      EXPECT_FALSE(flag("Driver", "stopTalk"));
      EXPECT_TRUE(flag("Manager", "stopChat"));
    }
    if (std::abs(now - 35.0) < 1e-6) {
      EXPECT_TRUE(obj("Driver").get_component<engine::Animator>()->is_in_state("Walk"));
      EXPECT_GT(obj("Driver").transform().position().x, walked_from) << "walks to the truck";
    }
  }
  const double expected[] = {5, 8, 16, 21, 29};
  ASSERT_EQ(spoken.size(), 5u);
  // The clock already reads one frame when the sequence starts, so a line due after 5 s is noted
  // near 5.05. The tolerance of 0.1 s covers that.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(spoken[i], expected[i], 2 * kDt) << "line " << i;
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
  EXPECT_TRUE(obj("PlayObjects").active_self());
  EXPECT_FALSE(obj("Cutscene").active_self());
  // This is the fade's own flag, which stays set although its parent, the cutscene, is now off.
  EXPECT_TRUE(obj("Fade").active_self());
}

TEST_F(CutsceneTest, EachStepKeepsItsTimeAtAnyFrameRate) {
  for (const double fps : {30.0, 60.0, 144.0}) {
    const double dt = 1.0 / fps;
    open(0);
    engine.step(dt);  // the sequence starts in the scene's first frame
    const double start = engine.time();
    std::vector<double> seen;  // when each line started, then when play began
    // Taken after the first frame, so later starts alone are counted.
    std::uint64_t serial = voice().play_serial();
    // Stops once all six moments are noted. The 38 s limit ends a run in which one never comes,
    // and the size check below then fails.
    while (engine.time() - start < 38.0 && seen.size() < 6) {
      engine.step(dt);
      if (voice().play_serial() != serial) {
        serial = voice().play_serial();
        seen.push_back(engine.time() - start);
      }
      // Play is noted as the sixth moment, after the five lines, to match its place in the list of
      // due times.
      if (seen.size() == 5 && obj("PlayObjects").active_self())
        seen.push_back(engine.time() - start);
    }
    const double due[] = {5, 8, 16, 21, 29, 36.9};
    ASSERT_EQ(seen.size(), 6u) << fps << " fps";
    for (int i = 0; i < 6; ++i) {
      // A step may come in the first frame at or after its due time, but no later. At 30 fps the
      // line due at 5 s must fall from 5 to just under 5.033 s. The small margin shifts both ends
      // to absorb rounding.
      EXPECT_GE(seen[i], due[i] - 1e-6) << fps << " fps, step " << i;
      EXPECT_LT(seen[i], due[i] + dt - 1e-6) << fps << " fps, step " << i << ": over a frame late";
    }
  }
}

TEST_F(CutsceneTest, SkippingAtAnyStepEndsItAtOnceAndNoLaterLineIsSpoken) {
  // The moments fall before the first line, between the first two, just before the third at 16 s,
  // after the last at 29 s, and shortly before play begins.
  for (double at : {1.0, 6.0, 15.5, 30.0, 34.0, 36.5}) {
    SCOPED_TRACE(at);
    open(0);
    while (now + 1e-9 < at) step();
    const std::uint64_t lines = voice().play_serial();
    const std::size_t clicked = clicks();
    // No frame runs between the click and the checks below, so the skip must do its work within
    // the click itself.
    ASSERT_TRUE(obj("Skip").get_component<engine::Button>()->click());
    EXPECT_EQ(clicks(), clicked + 1);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    EXPECT_TRUE(obj("PlayObjects").active_self());
    EXPECT_FALSE(obj("Cutscene").active_self());
    while (now < 40.0) step();
    EXPECT_EQ(voice().play_serial(), lines);
    // A skip at 36.5 s may find the fade already on. After the earlier skips it must still be off
    // at 40 s.
    EXPECT_FALSE(obj("Fade").active_self() && at < 36.0);
  }
}

TEST_F(CutsceneTest, LaterMissionsShowPlayAtOnceAndNeverLowerTheMusic) {
  for (int level : {1, 9}) {
    SCOPED_TRACE(level);
    open(level);
    EXPECT_TRUE(obj("PlayObjects").active_self());
    EXPECT_FALSE(obj("Cutscene").active_self());
    // 200 frames make 10 s, past the times of the first two lines at 5 and 8 s, so a cutscene
    // running by mistake would be heard.
    for (int frame = 0; frame < 200; ++frame) {
      step();
      ASSERT_FLOAT_EQ(music().volume(), 1.0f);
    }
    EXPECT_EQ(voice().play_serial(), 0u);
  }
}

// A timeline cutscene: 3 s long, a skip button, the play objects hidden until it stops.
struct DirectorTest : ::testing::Test {
  engine::Engine engine;
  engine::LogCapture log;
  // Filled in by the scene builder, so it points into the scene loaded last and must not be kept
  // across a load.
  engine::GameObject* controller = nullptr;

  DirectorTest() {
    engine.add_scene("GamePlay", [this](engine::Scene& s) {
      engine::GameObject& timeline = s.create("IntroTimeline");
      auto& player = timeline.add_component<engine::TimelinePlayer>();
      auto asset = std::make_shared<engine::TimelineAsset>("Intro");
      asset->set_duration(3.0);
      player.set_asset(asset);
      controller = &s.create("Director");
      auto& callback = controller->add_component<game::CutsceneDirectorCallback>();
      callback.director = player;
      callback.allMat = s.create("PlayObjects");
      callback.allMat->set_active(false);
      callback.skipBtn = s.create("Skip");
      callback.skipBtn->add_component<engine::Button>().add_on_click(callback, "StopCuttScene");
    });
    engine.load_scene("GamePlay");
  }
  engine::GameObject& obj(const char* name) { return *engine.active_scene()->find(name); }
  void run_for(double seconds) {
    // The small margin prevents an extra frame when the summed time ends a rounding error below
    // the target.
    for (double t = 0; t + 1e-9 < seconds; t += kDt) engine.step(kDt);
  }
};

TEST_F(DirectorTest, TheEndOrTheSkipRevealsPlayAndSwitchesTheControllerOff0point2sLater) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "played to the end");
    // Loads a fresh scene for each way of ending, since the first pass leaves the controller off
    // and play revealed.
    engine.load_scene("GamePlay");
    // Clears the previous pass's message, so the count of 1 below belongs to this pass.
    log.clear();
    run_for(1.0);
    EXPECT_FALSE(obj("PlayObjects").active_self());
    if (skip)
      ASSERT_TRUE(obj("Skip").get_component<engine::Button>()->click());
    else
      while (obj("IntroTimeline").get_component<engine::TimelinePlayer>()->is_playing())
        engine.step(kDt);
    EXPECT_TRUE(obj("PlayObjects").active_self());
    EXPECT_FALSE(obj("Skip").active_self());
    EXPECT_EQ(log.count("IntroTimeline is now stopped"), 1);
    // The two waits bracket the delay: the controller is still on after 0.15 s and off after 0.25
    // s.
    run_for(0.15);
    EXPECT_TRUE(controller->active_self());
    run_for(0.1);
    EXPECT_FALSE(controller->active_self());
  }
}

}  // namespace
