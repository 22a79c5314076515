/*
 * Plays a short two-clip timeline with a fixed step and compares a text journal of every frame
 * with the expected lines. The fixture builds a scene with a director and a subtitle, gives the
 * player an asset whose track makes a recording mixer, and binds that track to the subtitle. The
 * mixer appends to the fixture's journal, while the stopped event appends to a second list, so
 * weights and stop events are checked apart. Nothing plays until a test calls play().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"

using engine::Engine;
using engine::GameObject;
using engine::TimelineAsset;
using engine::TimelineClip;
using engine::TimelinePlayer;
using engine::TrackMixer;

namespace {

// One frame is a hundredth of a second, so the journal's time times 100 gives consecutive whole
// numbers.
constexpr double kDt = 0.01;

// The mixer casts each input's behaviour to this type unchecked, so every clip on the track must
// carry a Cue.
struct Cue : engine::PlayableBehaviour {
  explicit Cue(std::string n) : name(std::move(n)) {}
  std::string name;
};

// Writes what it is given each frame into a shared journal.
struct RecordingMixer : TrackMixer {
  std::vector<std::string>& journal;
  explicit RecordingMixer(std::vector<std::string>& j) : journal(j) {}
  void process_frame(const FrameInfo& info, const std::vector<Input>& inputs,
                     engine::Object* binding) override {
    // Adding 0.5 before truncating rounds to nearest: an accumulated 0.0299999 still prints as 3,
    // not 2.
    std::string line = std::to_string(static_cast<int>(info.time * 100 + 0.5)) + ":";
    for (const auto& in : inputs)
      line += " " + static_cast<const Cue*>(in.behaviour)->name + "=" +
              std::to_string(static_cast<int>(in.weight * 100 + 0.5));
    if (!binding) line += " unbound";
    journal.push_back(line);
  }
  void on_graph_stop(engine::Object* binding) override {
    journal.push_back(binding ? "stop bound" : "stop unbound");
  }
};

struct TimelinePlayerTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> journal;
  TimelinePlayer* player = nullptr;
  GameObject* subtitle = nullptr;
  std::vector<std::string> stops;

  TimelinePlayerTest() {
    engine.add_scene("GamePlay", [](engine::Scene& s) {
      s.create("director");
      s.create("subtitle");
    });
    engine.load_scene("GamePlay");
    subtitle = engine.active_scene()->find("subtitle");
    auto asset = std::make_shared<TimelineAsset>("Intro");
    // "a" from 0.02 s for 0.04 s with a 0.02 s ease-in; "b" right after it.
    asset->add_track({"Text",
                      {TimelineClip{0.02, 0.04, 0.02, 0.0, std::make_shared<Cue>("a")},
                       TimelineClip{0.06, 0.02, 0.0, 0.0, std::make_shared<Cue>("b")}},
                      [this] { return std::make_shared<RecordingMixer>(journal); }});
    // The last clip ends at 0.08, which leaves frames 8 and 9 running with both weights at zero.
    asset->set_duration(0.1);
    player = &engine.active_scene()->find("director")->add_component<TimelinePlayer>();
    player->set_play_on_awake(false);
    player->set_asset(asset);
    player->set_binding("Text", subtitle);
    player->stopped.add_fn(nullptr, [this](TimelinePlayer& p) {
      stops.push_back(p.game_object().name() + "@" + std::to_string(engine::Time::frame_count()));
    });
  }
  void steps(int n) {
    for (int k = 0; k < n; ++k) engine.step(kDt);
  }
};

TEST_F(TimelinePlayerTest, ClipWeightsFollowTheTimeAndTheEndStopsThePlayer) {
  player->play();
  steps(12);
  // At 0.03 clip "a" is halfway through its ease-in, (0.03 - 0.02) / 0.02 = 50%. At 0.06 it has
  // ended and "b" takes over at full weight. Idle clips are still passed to the mixer, with weight
  // 0.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"0: a=0 b=0", "1: a=0 b=0", "2: a=0 b=0", "3: a=50 b=0",
                                      "4: a=100 b=0", "5: a=100 b=0", "6: a=0 b=100",
                                      "7: a=0 b=100", "8: a=0 b=0", "9: a=0 b=0", "stop bound"}));
  EXPECT_EQ(stops, (std::vector<std::string>{"director@10"})) << "stopped when 0.1 s was reached";
  EXPECT_EQ(player->state(), TimelinePlayer::State::Stopped);
}

TEST_F(TimelinePlayerTest, PlaysInScaledTimeAndStopTearsDownAtOnce) {
  player->play();
  steps(3);
  engine::Time::set_scale(0);
  steps(5);
  engine::Time::set_scale(1);
  steps(1);
  // Three steps before the freeze and one after it make 0.04; the five between add nothing.
  EXPECT_NEAR(player->time(), 0.04, 1e-9) << "frozen while the time scale was 0";

  journal.clear();
  // With the bound object gone before the stop, the mixer must be handed null instead of a stale
  // pointer.
  engine.destroy(*subtitle);
  player->stop();
  player->stop();  // stopping a stopped player does nothing
  EXPECT_EQ(journal, (std::vector<std::string>{"stop unbound"}));
  EXPECT_EQ(stops.size(), 1u);

  player->play();
  steps(1);
  // No step follows, so the stop has to happen inside set_active itself.
  player->game_object().set_active(false);
  EXPECT_EQ(stops.size(), 2u) << "deactivating the director stops it";
}

}  // namespace
