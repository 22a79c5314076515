// The ghost of the best run: recorded while a mission is played, kept when the mission is
// finished, and driven along the same poses on the next try; a damaged record is ignored.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "game/core/SavedProgress.h"
#include "game/ghost/GhostRecord.h"
#include "game/ghost/GhostTruck.h"

using engine::GameObject;
using engine::Vec3;
using game::GhostRecord;

namespace {

struct Sample {
  double t;  // s on the countdown's clock
  Vec3 position;
  float yaw;  // degrees
  bool held;  // by a destination: the screen fades out and the truck is placed
};

float yaw_of(const engine::Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(-f.x, -f.z));
}

struct GhostReplayTest : test::MissionFixture {
  GhostReplayTest() { game::SavedProgress::store().set_string("IsRateBtnClick", "yes"); }

  double clock() const {
    return static_cast<double>(countdown->startTime) - game::runstate::TimeCounter2::timeLeft;
  }
  game::GhostTruck* ghost() {
    return engine.active_scene()->find("Ghost")->get_component<game::GhostTruck>();
  }
  GameObject* ghost_model() { return engine.active_scene()->find("GhostModel"); }

  // Mission 1 driven from the briefing to the completion panel, with the truck's pose on the
  // countdown's clock at every frame it is driven.
  std::vector<Sample> play_mission_1() {
    std::vector<Sample> driven;
    start_mission(0);
    auto sample_until = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 60 * 40; ++i) {
        engine.step(kDt);
        const auto& t = truck().root->transform();
        if (truck().root->active_self())
          driven.push_back({clock(), t.position(), yaw_of(t), truck().body->is_kinematic()});
        if (done()) return true;
      }
      return false;
    };
    drive(1.0f);
    EXPECT_TRUE(sample_until([&] { return truck().body->is_kinematic(); }));
    drive(0);
    EXPECT_TRUE(sample_until([&] { return dest1->active_self(); }));
    drive(1.0f);
    EXPECT_TRUE(sample_until([&] { return truck().body->is_kinematic(); }));
    drive(0);
    EXPECT_TRUE(sample_until([&] { return completePanel->active_in_hierarchy(); }));
    steps(2);
    return driven;
  }
};

TEST_F(GhostReplayTest, TheNextTryDrivesTheKeptRunAlongTheRecordedPoses) {
  load(0);
  steps(2);
  EXPECT_FALSE(ghost()->has_record()) << "no run finished yet";
  const std::vector<Sample> driven = play_mission_1();
  ASSERT_GT(driven.size(), 100u);
  const std::string kept = game::SavedProgress::store().get_string("Ghost1");
  ASSERT_FALSE(kept.empty());
  EXPECT_LT(kept.size(), 20u * 1024u);

  load(0);
  steps(2);
  ASSERT_TRUE(ghost()->has_record());
  EXPECT_TRUE(ghost_model()->active_self()) << "waiting at the start during the briefing";
  EXPECT_LT(glm::length(ghost()->transform().position() - driven.front().position), 0.6f);
  gotIt->click();
  gotIt->click();
  // Standing still this time: the ghost drives off without the truck and keeps to the poses
  // the truck had at the same moments of the countdown.
  drive(0);
  std::size_t next = 0;
  float worst = 0.0f, worst_yaw = 0.0f;
  int compared = 0;
  for (int i = 0; i < 60 * 40 && next < driven.size(); ++i) {
    engine.step(kDt);
    const double now = clock();
    while (next + 1 < driven.size() && driven[next + 1].t <= now) ++next;
    if (driven[next].t != now || driven[next].held || !ghost_model()->active_self()) continue;
    const auto& g = ghost()->transform();
    const Vec3 d = g.position() - driven[next].position;
    worst = std::max(worst, std::hypot(d.x, d.z));
    worst_yaw = std::max(worst_yaw, std::abs(std::remainder(yaw_of(g) - driven[next].yaw, 360.0f)));
    ++compared;
  }
  EXPECT_GT(compared, 100);
  // Sampled 5 times a second in 5-cm steps, on the clock of the frame that reached each sample
  // time: within a frame's travel at the truck's speed. (While a destination holds the truck
  // the screen is faded out and the truck placed: not compared.)
  EXPECT_LT(worst, 0.4f);
  EXPECT_LT(worst_yaw, 3.0f);
  EXPECT_FALSE(ghost()->transform().position().y < 0.0f);
}

TEST_F(GhostReplayTest, ADamagedOrOversizedRecordIsIgnoredAndReplacedByTheNextFinishedRun) {
  GhostRecord other;
  other.subject = 4;  // a record of mission 4 stored under mission 1's key
  other.seconds = 10;
  for (int i = 0; i < 20; ++i) other.add({0, static_cast<float>(i), 0});
  const std::string good = other.encode();
  const std::string cases[] = {
      "not a record",
      good.substr(0, good.size() / 2),              // cut short
      good.substr(0, 10) + "A" + good.substr(11),   // one letter changed
      std::string(GhostRecord::kMaxText + 4, 'A'),  // larger than a record may be
      good,                                         // of another mission
  };
  for (const std::string& stored : cases) {
    game::SavedProgress::store().set_string("Ghost1", stored);
    load(0);
    steps(2);
    EXPECT_FALSE(ghost()->has_record()) << stored.substr(0, 40);
    EXPECT_FALSE(ghost_model()->active_self());
  }
  play_mission_1();
  const auto replaced = GhostRecord::decode(game::SavedProgress::store().get_string("Ghost1"));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->subject, 1u);
  EXPECT_GT(replaced->poses().size(), 20u);
}

TEST_F(GhostReplayTest, TheGhostSwitchOffShowsNoGhostAndAFasterRunReplacesTheKeptOne) {
  play_mission_1();
  const auto first = GhostRecord::decode(game::SavedProgress::store().get_string("Ghost1"));
  ASSERT_TRUE(first);
  game::SavedProgress::store().set_int("GhostShown", 0);
  load(0);
  steps(2);
  EXPECT_FALSE(ghost()->has_record());
  EXPECT_FALSE(ghost_model()->active_self());
  // A slower run (standing 5 s first) keeps the kept one.
  game::SavedProgress::store().set_int("GhostShown", 1);
  start_mission(0);
  drive(0);
  seconds(5);
  drive(1.0f);
  ASSERT_TRUE(step_until([&] { return truck().body->is_kinematic(); }, 30));
  drive(0);
  ASSERT_TRUE(step_until([&] { return dest1->active_self(); }, 10));
  drive(1.0f);
  ASSERT_TRUE(step_until([&] { return truck().body->is_kinematic(); }, 30));
  drive(0);
  ASSERT_TRUE(step_until([&] { return completePanel->active_in_hierarchy(); }, 10));
  steps(2);
  const auto after = GhostRecord::decode(game::SavedProgress::store().get_string("Ghost1"));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->seconds, first->seconds);
  EXPECT_EQ(after->poses().size(), first->poses().size());
}

}  // namespace
