/*
 * Builds towns from JSON and checks their geometry: where buildings, parked cars and kerb spots
 * lie relative to the roads, and whether the roads connect. Most tests share one small town,
 * kTown, with a reserved block, a park and a curved extra road. The last one loads the shipped
 * town and asks its road network for routes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/town/GameContent.h"
#include "game/town/TownLayout.h"

using engine::ContentNode;
using game::TownLayout;

namespace {

const char* kTown = R"({
  "seed": 5,
  "grid": {"columns": 3, "rows": 2, "spacing": 80, "road_width": 10},
  "reserved_blocks": [[2, 1]],
  "parks": [[1, 0]],
  "extra_roads": [{"from": [0, 0], "to": [2, 0], "via": [[40, 0, -40], [120, 0, -40]]}]
})";

// Footprints are axis-aligned, centred on centre, with size.y as the depth along z. The strict
// comparisons let a building touch the rectangle's edge without counting as overlapping.
bool overlaps(const TownLayout::Building& b, float x0, float z0, float x1, float z1) {
  return b.centre.x + b.size.x / 2 > x0 && b.centre.x - b.size.x / 2 < x1 &&
         b.centre.z + b.size.y / 2 > z0 && b.centre.z - b.size.y / 2 < z1;
}

TEST(TownLayoutTest, BuildingsStayOffRoadsAndSidewalksAndOutOfReservedBlocks) {
  auto t = TownLayout::from_content(ContentNode::parse("town.json", kTown));
  // 3 by 2 blocks have 4 * 3 = 12 junctions. The extra road joins two of them, and its via points
  // add no nodes.
  EXPECT_EQ(t.roads().nodes().size(), 12u);
  // Three lines of three roads one way, four lines of two the other way, and the extra road: 9 + 8
  // + 1 = 18.
  EXPECT_EQ(t.roads().roads().size(), 3u * 3 + 4u * 2 + 1);
  // Without any buildings the loop below would pass having checked nothing.
  ASSERT_FALSE(t.buildings().empty());
  for (const auto& b : t.buildings()) {
    for (float dx : {-0.5f, 0.5f})
      for (float dz : {-0.5f, 0.5f}) {
        const engine::Vec3 corner{b.centre.x + dx * b.size.x, 0, b.centre.z + dz * b.size.y};
        // The margin widens the road by its sidewalk; the 0.01 lets a corner stand exactly on the
        // sidewalk's outer edge.
        EXPECT_FALSE(t.roads().on_road(corner, t.sidewalk_width() - 0.01f))
            << corner.x << "," << corner.z;
      }
    const auto reserved = t.block_centre(2, 1), park = t.block_centre(1, 0);
    // Spacing 80 less a 10 m road leaves a 70 m block, hence 35 m either side of its centre.
    EXPECT_FALSE(overlaps(b, reserved.x - 35, reserved.z - 35, reserved.x + 35, reserved.z + 35));
    EXPECT_FALSE(overlaps(b, park.x - 35, park.z - 35, park.x + 35, park.z + 35));
  }
  for (const auto& p : t.props()) {
    if (p.kind == "parked_car") {
      EXPECT_TRUE(t.roads().on_road(p.position));
    }
  }
}

TEST(TownLayoutTest, KerbSpotsAreInTheLaneBesideTheSidewalk) {
  auto t = TownLayout::from_content(ContentNode::parse("town.json", kTown));
  for (auto side : {TownLayout::Side::North, TownLayout::Side::South, TownLayout::Side::West}) {
    auto k = t.kerb_spot(0, 1, side, 0.5f);
    EXPECT_TRUE(t.roads().on_road(k.on_road));
    EXPECT_FALSE(t.roads().on_road(k.sidewalk));
    // A 10 m road has 5 m lanes, so the lane centre is 2.5 m from the kerb, and the sidewalk point
    // lies 1.5 m beyond it.
    EXPECT_NEAR(glm::length(k.on_road - k.sidewalk), 2.5f + 1.5f, 1e-4) << "lane centre to bin";
  }
}

TEST(TownLayoutTest, SameSeedSameTownAndErrorsNameThePlace) {
  auto a = TownLayout::from_content(ContentNode::parse("town.json", kTown));
  auto b = TownLayout::from_content(ContentNode::parse("town.json", kTown));
  // Equal counts are required first because the loop indexes both lists.
  ASSERT_EQ(a.buildings().size(), b.buildings().size());
  for (std::size_t i = 0; i < a.buildings().size(); ++i)
    EXPECT_EQ(a.buildings()[i].height, b.buildings()[i].height);

  try {
    // Spacing 20 with 10 m roads leaves blocks only 10 m across, which is refused.
    TownLayout::from_content(ContentNode::parse(
        "town.json", R"({"grid": {"columns": 3, "rows": 2, "spacing": 20, "road_width": 10}})"));
    FAIL();
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.path(), "grid.spacing");
  }
}

TEST(TownLayoutTest, TheShippedTownIsConnected) {
  auto t =
      TownLayout::from_content(ContentNode::load(game::GameContent::default_dir() + "/town.json"));
  // Junction indices run one past the block indices, so columns() and rows() name the corner
  // opposite (0, 0).
  const auto far = t.junction(t.columns(), t.rows());
  EXPECT_FALSE(t.roads().route(t.junction(0, 0), far).empty());
  EXPECT_FALSE(t.roads().route({80, 0, -45}, far).empty()) << "the curved bypass joins the grid";
}

}  // namespace
