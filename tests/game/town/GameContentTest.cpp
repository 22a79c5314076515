/*
 * Checks the shipped missions and trucks against the town's roads, then checks that faulty content
 * is reported with its file and path. The first test drives each mission leg by leg along the road
 * network, first for reachability and then for time. The second feeds altered JSON to from_nodes
 * and inspects the ContentError it throws.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/town/GameContent.h"

using engine::ContentNode;
using game::GameContent;

namespace {

TEST(GameContentTest, TheShippedContentLoadsAndEveryStopIsReachable) {
  const auto c = GameContent::load(GameContent::default_dir());
  // Stops the test on any other count, since limits below holds ten entries and is indexed by
  // mission.
  ASSERT_EQ(c.missions().size(), 10u);
  EXPECT_EQ(c.missions()[0].briefing.size(), 2u);
  for (std::size_t m = 0; m < c.missions().size(); ++m) {
    const auto& mission = c.missions()[m];
    EXPECT_EQ(mission.stops.back().kind, GameContent::Stop::Kind::Dispose);
    // Each leg starts where the previous one ended, so a stop must be reachable from the one
    // before it and not just from the start.
    engine::Vec3 at = mission.start.position;
    for (const auto& s : mission.stops) {
      EXPECT_TRUE(c.town().roads().on_road(s.spot.on_road)) << "mission " << m + 1;
      EXPECT_FALSE(c.town().roads().route(at, s.spot.on_road).empty()) << "mission " << m + 1;
      at = s.spot.on_road;
    }
  }
  // A careful driver (25 km/h on average, 8 s per stop for arriving and loading) finishes each
  // mission in at most three quarters of its countdown.
  const int limits[] = {120, 300, 360, 420, 420, 380, 400, 420, 440, 450};
  for (std::size_t m = 0; m < c.missions().size(); ++m) {
    float metres = 0;
    engine::Vec3 at = c.missions()[m].start.position;
    for (const auto& s : c.missions()[m].stops) {
      const auto r = c.town().roads().route(at, s.spot.on_road);
      // An empty route would add no metres and make the mission look quicker; the reachability
      // check above reports that case.
      for (std::size_t i = 1; i < r.size(); ++i) metres += glm::length(r[i] - r[i - 1]);
      at = s.spot.on_road;
    }
    // 25 km/h is about 7 m/s. With a limit of 120 s the budget is 90 s, so two stops, at 16 s,
    // would leave 74 s or 518 m of driving.
    const double seconds = metres / 7.0 + 8.0 * c.missions()[m].stops.size();
    EXPECT_LE(seconds, 0.75 * limits[m]) << "mission " << m + 1 << ": " << metres << " m";
  }
  // Later missions have more to do.
  EXPECT_LT(c.missions().front().stops.size(), c.missions().back().stops.size());
  ASSERT_EQ(c.trucks().size(), 3u);
  EXPECT_GT(c.trucks()[2].tuning.top_speed_kmh, c.trucks()[0].tuning.top_speed_kmh);
}

std::string trucks_text() {
  std::ifstream in(GameContent::default_dir() + "/trucks.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GameContentTest, MistakesInTheMissionFileNameThePlace) {
  // Five columns and four rows make [4, 3] the last valid block and put column 9 outside the grid.
  const auto town = ContentNode::parse(
      "town.json", R"({"grid": {"columns": 5, "rows": 4, "spacing": 80, "road_width": 10}})");
  const auto trucks = ContentNode::load(GameContent::default_dir() + "/trucks.json");
  const auto good = ContentNode::load(GameContent::default_dir() + "/missions.json");
  struct Case {
    const char* json;
    const char* path;
  };
  // Each case gets past the mistake of the one before: a bad block, then a good block with a
  // refused side, then a valid site with no missions.
  const Case cases[] = {
      {R"({"disposal_site": {"block": [9, 0], "side": "north", "at": 0.5}, "missions": []})",
       "disposal_site.block[0]"},
      {R"({"disposal_site": {"block": [4, 3], "side": "east", "at": 0.5}, "missions": []})",
       "disposal_site.side"},
      {R"({"disposal_site": {"block": [4, 3], "side": "north", "at": 0.5}, "missions": []})",
       "missions"},
  };
  for (const auto& c : cases) {
    try {
      GameContent::from_nodes(town, ContentNode::parse("missions.json", c.json), trucks);
      ADD_FAILURE() << c.json;
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.file(), "missions.json");
      EXPECT_EQ(e.path(), c.path);
    }
  }
  // The unaltered files load with this same town, so the errors above come from the mission text
  // alone.
  EXPECT_NO_THROW(GameContent::from_nodes(town, good, trucks));

  // The garage's models come from the trucks file too; an unknown one is named, not guessed.
  std::string text = trucks_text();
  // Only the first occurrence is changed, and the path expected below is that of the second truck.
  // If the name were absent, find would give npos and replace would throw out_of_range, failing
  // the test.
  text.replace(text.find("side_loader"), 11, "hovercraft");
  try {
    GameContent::from_nodes(town, good, ContentNode::parse("trucks.json", text));
    ADD_FAILURE() << "an unknown model was accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.file(), "trucks.json");
    EXPECT_EQ(e.path(), "trucks[1].model");
    // The message has to mention a model that is accepted, not just the one refused.
    EXPECT_NE(std::string(e.what()).find("side_loader"), std::string::npos) << e.what();
  }
}

}  // namespace
