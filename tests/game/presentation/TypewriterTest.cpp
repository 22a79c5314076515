/*
 * Checks two typewriter components frame by frame, comparing the shown text and the state of the
 * typing sound after fixed engine steps. The fixture loads a scene with one text widget; a test
 * then attaches a typewriter to it through typewriter(), starts an instruction and asks at() for
 * the state at the end of chosen frames. typewriter() has to run before at(), because it sets the
 * audio source that at() reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/presentation/Level_Instruction.h"
#include "game/presentation/ObjectiveTextTyping.h"

using engine::Engine;
using engine::GameObject;
using game::GameController;
using game::Level_Instruction;
using game::ObjectiveTextTyping;

namespace {

// At 0.01 s a frame, frame numbers read as hundredths of a second: a letter due at 0.12 s appears
// in frame 12.
constexpr double kDt = 0.01;

struct TypewriterTest : ::testing::Test {
  Engine engine;
  // Takes engine in its initialiser, so it has to stay declared after it.
  engine::AudioSystem audio{engine, std::make_unique<engine::NullAudioDevice>()};
  engine::Text* text = nullptr;
  engine::AudioSource* source = nullptr;

  TypewriterTest() {
    engine.add_scene("GamePlay", [](engine::Scene& s) {
      auto& canvas = s.create("Canvas");
      canvas.add_component<engine::Canvas>();
      s.create("objectiveText", &canvas).add_component<engine::Text>("left over");
    });
    engine.load_scene("GamePlay");
    text = engine.active_scene()->find("objectiveText")->get_component<engine::Text>();
  }

  // A typewriter of class T on its own object with an audio source, wired as the scene does.
  template <class T>
  T& typewriter() {
    GameObject& o = engine.active_scene()->create("typer");
    source = &o.add_component<engine::AudioSource>();
    T& t = o.add_component<T>();
    t.instructionText = text;
    // Longer than any sequence typed here, so silence at a checked frame means that the typewriter
    // stopped the sound, not that the clip ran out.
    t.sound = engine::AudioClip::silence("typing", 5.0);
    return t;
  }
  // Does nothing once the frame has been reached, so checks must go in rising frame order; an
  // earlier frame would just report the present state.
  void step_to(std::uint64_t frame) {
    while (engine.frame_count() < frame) engine.step(kDt);
  }
  // The text shown and whether the typing sound plays, at the end of `frame`.
  std::pair<std::string, bool> at(std::uint64_t frame) {
    step_to(frame);
    return {text->text(), source->is_playing()};
  }
  using Seen = std::pair<std::string, bool>;
};

TEST_F(TypewriterTest, TwoLettersTypeAtTheirFramesAndTheSoundStopsAfterTheClosingPause) {
  auto& typer = typewriter<ObjectiveTextTyping>();
  EXPECT_EQ(GameController::Instance()->ref_objectiveTextTyping.get_if(), &typer)
      << "registers itself when created";

  typer.StartInstruction("Go");
  EXPECT_EQ(Seen(text->text(), source->is_playing()), Seen("", true)) << "cleared at once";
  EXPECT_EQ(at(4), Seen("", true));
  EXPECT_EQ(at(5), Seen("G", true));  // 0.05 s
  EXPECT_EQ(at(11), Seen("G", true));
  EXPECT_EQ(at(12), Seen("Go", true));  // 0.12 s
  // The last letter is followed by its own 0.07 s wait before the pause: 0.05 + 2 * 0.07 + 0.6 =
  // 0.79 s.
  EXPECT_EQ(at(78), Seen("Go", true));
  EXPECT_EQ(at(79), Seen("Go", false)) << "sound stops at 0.79 s; the objective stays";
  EXPECT_FALSE(typer.typerRef.running());
  EXPECT_TRUE(typer.typerRef.is_set()) << "the handle keeps naming the finished sequence";
}

TEST_F(TypewriterTest, LevelInstructionClearsItsLineWhenTheSoundStops) {
  auto& typer = typewriter<Level_Instruction>();
  typer.StartInstruction("Hi");
  EXPECT_EQ(at(12), Seen("Hi", true));
  EXPECT_EQ(at(78), Seen("Hi", true));
  EXPECT_EQ(at(79), Seen("", false)) << "0.6 s after the last letter's step";
}

TEST_F(TypewriterTest, RestartingThroughTheCallingProtocolTypesTheNewTextFromItsStart) {
  typewriter<ObjectiveTextTyping>().StartInstruction("Drive");
  EXPECT_EQ(at(12), Seen("Dr", true));
  step_to(15);
  const auto serial = source->play_serial();

  ObjectiveTextTyping& t = *GameController::Instance()->ref_objectiveTextTyping;
  if (t.typerRef.is_set()) t.typerRef.stop();
  t.instructionText->set_text("");
  t.StartInstruction("Park");
  EXPECT_EQ(source->play_serial(), serial + 1) << "the typing sound starts again";
  EXPECT_EQ(source->position(), 0.0);

  // The old text's third letter was due at 0.05 + 2 * 0.07 = 0.19 s, in this very frame. The new
  // text counts from frame 15, so its letters fall on frames 20, 27, 34 and 41.
  EXPECT_EQ(at(19), Seen("", true));
  EXPECT_EQ(at(20), Seen("P", true));
  EXPECT_EQ(at(41), Seen("Park", true));
  EXPECT_EQ(at(200), Seen("Park", false)) << "the old sequence never wrote again";
}

TEST_F(TypewriterTest, TypingHaltsAtTimeScaleZeroAndResumesWithIt) {
  typewriter<ObjectiveTextTyping>().StartInstruction("Go");
  step_to(3);
  engine::Time::set_scale(0);
  // Frames keep counting at scale zero, so this loop ends although the wait makes no progress.
  EXPECT_EQ(at(100), Seen("", true));
  engine::Time::set_scale(1);
  EXPECT_EQ(at(101), Seen("", true));
  EXPECT_EQ(at(102), Seen("G", true)) << "the 0.05 s wait had 0.02 s left";
  EXPECT_EQ(at(109), Seen("Go", true));
}

}  // namespace
