#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/presentation/ObjectiveTextTyping.h"
#include "game/presentation/RepeatingTimer.h"

using engine::Engine;

namespace {

// The garage's popup when a truck costs more than the balance.
const std::string kPopup = "Not enough coins! Watch a video or finish missions to earn more.";
constexpr double kLetter = 0.07;       // s per letter
constexpr double kFirst = 0.05;        // s before the first letter
constexpr double kClosing = 0.6;       // s from the last letter's step to the sound's end
constexpr double kPhysics = 1.0 / 60;  // s, one physics step
constexpr double kSlack = 1e-6;        // s, for sums of frame steps

// Calls "Step" after each delay in turn, each scheduled by the call before it.
struct Chain : engine::Behaviour {
  std::vector<double> delays;
  int calls = 0;
  Chain() { bind_operation("Step", &Chain::Step); }
  void Begin() { invoke("Step", delays[0]); }
  void Step() {
    ++calls;
    if (calls < static_cast<int>(delays.size())) invoke("Step", delays[calls]);
  }
};

// A menu-like scene with the scene-wide typewriter, the repeating timer and a chain of
// delayed calls, stepped at a fixed frame rate from time 0.
struct World {
  Engine engine;
  engine::AudioSystem audio{engine, std::make_unique<engine::NullAudioDevice>()};
  engine::Text* text = nullptr;
  engine::AudioSource* sound = nullptr;
  game::ObjectiveTextTyping* typer = nullptr;
  game::RepeatingTimer* timer = nullptr;
  Chain* chain = nullptr;
  int timer_calls = 0;

  World() {
    engine.add_scene("MainMenu", [](engine::Scene& s) {
      auto& canvas = s.create("Canvas");
      canvas.add_component<engine::Canvas>();
      s.create("PopupText", &canvas).add_component<engine::Text>("");
      auto& typer = s.create("Typer");
      typer.add_component<engine::AudioSource>();
      typer.add_component<game::ObjectiveTextTyping>().sound =
          engine::AudioClip::silence("typing", 60.0);
      s.create("Timer").add_component<game::RepeatingTimer>();
      s.create("Chain").add_component<Chain>();
    });
    engine.load_scene("MainMenu");
    auto* scene = engine.active_scene();
    text = scene->find("PopupText")->get_component<engine::Text>();
    sound = scene->find("Typer")->get_component<engine::AudioSource>();
    typer = scene->find("Typer")->get_component<game::ObjectiveTextTyping>();
    typer->instructionText = text;
    timer = engine.find_object_of_type<game::RepeatingTimer>().get();  // kept across loads
    chain = scene->find("Chain")->get_component<Chain>();
  }
};

// One timed sequence: how it is started, what can be seen of it at the end of a frame (a set
// of facts, each counted as happening the first frame it is seen) and when each fact is due.
struct Sequence {
  std::string name;
  std::function<void(World&)> start;
  std::function<std::vector<std::string>(World&)> facts;
  std::map<std::string, double> due;  // fact → seconds after the start
  double length;                      // s to run it for
};

std::vector<std::string> typed(World& w) {
  std::vector<std::string> f;
  for (std::size_t n = 1; n <= w.text->text().size(); ++n)
    f.push_back(std::to_string(n) + " letters");
  if (!w.sound->is_playing()) f.push_back("sound stopped");
  return f;
}

std::map<std::string, double> letters_due(const std::string& text) {
  std::map<std::string, double> due;
  for (std::size_t n = 1; n <= text.size(); ++n)
    due[std::to_string(n) + " letters"] = kFirst + kLetter * static_cast<double>(n - 1);
  due["sound stopped"] = kFirst + kLetter * static_cast<double>(text.size()) + kClosing;
  return due;
}

std::vector<std::string> counted(const std::string& what, int n) {
  std::vector<std::string> f;
  for (int k = 1; k <= n; ++k) f.push_back(what + " " + std::to_string(k));
  return f;
}

std::vector<Sequence> sequences() {
  std::vector<Sequence> out;
  out.push_back({"the garage's popup", [](World& w) { w.typer->StartInstruction(kPopup); }, typed,
                 letters_due(kPopup), 6.0});
  out.push_back({"a two-letter text", [](World& w) { w.typer->StartInstruction("Go"); }, typed,
                 letters_due("Go"), 1.0});
  // The consent screen's shape: 1 s to the plug-in's start, 5 s more to the menu, then steps
  // shorter than a frame at 30 fps apart.
  out.push_back({"a chain of delayed calls",
                 [](World& w) {
                   w.chain->delays = {1.0, 5.0, 0.07, 0.05};
                   w.chain->Begin();
                 },
                 [](World& w) { return counted("call", w.chain->calls); },
                 {{"call 1", 1.0}, {"call 2", 6.0}, {"call 3", 6.07}, {"call 4", 6.12}},
                 6.5});
  std::map<std::string, double> ticks;
  for (int k = 1; k <= 30; ++k) ticks["tick " + std::to_string(k)] = k * (0.05 + kPhysics);
  out.push_back({"the repeating timer at 0.05 s",
                 [](World& w) { w.timer->Register(0.05f, [&w] { ++w.timer_calls; }); },
                 [](World& w) { return counted("tick", w.timer_calls); }, ticks, 2.2});
  return out;
}

TEST(TimedSequencesTest, EachStepHappensInTheFirstFrameAtOrAfterItsTimeAtAnyFrameRate) {
  for (const double fps : {30.0, 60.0, 144.0}) {
    const double dt = 1.0 / fps;
    for (const Sequence& seq : sequences()) {
      World w;
      seq.start(w);
      std::map<std::string, double> seen;  // fact → the time of the frame that first showed it
      for (double t = 0.0; t < seq.length; t += dt) {
        w.engine.step(dt);
        for (const std::string& fact : seq.facts(w)) seen.emplace(fact, w.engine.time());
      }
      for (const auto& [fact, due] : seq.due) {
        SCOPED_TRACE(seq.name + " at " + std::to_string(static_cast<int>(fps)) + " fps: " + fact);
        ASSERT_TRUE(seen.count(fact)) << "never happened; due at " << due << " s";
        EXPECT_GE(seen[fact], due - kSlack) << "early";
        EXPECT_LT(seen[fact], due + dt - kSlack) << "more than a frame late; due at " << due;
      }
    }
  }
}

}  // namespace
