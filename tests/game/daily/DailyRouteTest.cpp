/*
 * Generates the route of each day in a year and checks its spacing, its mission form, its time
 * limit and that a second generation gives the same result. A second test holds the rule behind
 * the limit against the limits of the regular missions. Both read one shared content object, and
 * both leave the disposal site out of the stop count they hand to the rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/core/CalendarDay.h"
#include "game/daily/DailyRoute.h"
#include "game/town/DirectedRoute.h"

using game::CalendarDay;
using game::DailyRoute;
using game::GameContent;

namespace {

const GameContent& content() {
  // Loaded on the first call and kept until the process ends, so references into it stay valid
  // across tests.
  static const GameContent c = GameContent::load(GameContent::default_dir());
  return c;
}

// Compares the four values that place a kerb and leaves out its computed poses.
bool same(const DailyRoute::Kerb& a, const DailyRoute::Kerb& b) {
  return a.column == b.column && a.row == b.row && a.side == b.side && a.at_tenths == b.at_tenths;
}

TEST(DailyRouteTest, AYearOfRoutesIsValidAndEachDayAlwaysDrawsTheSameRoute) {
  const auto& c = content();
  const auto& roads = c.town().roads();
  // The minimums start at 2^30 and the maximums at 0 so that the first route replaces them.
  int min_limit = 1 << 30, max_limit = 0, min_len = 1 << 30, max_len = 0;
  int day = 20270101;
  int differs_from_yesterday = 0;
  DailyRoute yesterday;
  for (int n = 0; n < 365; ++n, day = CalendarDay::next(day)) {
    const DailyRoute r = DailyRoute::generate(day, c);
    SCOPED_TRACE(CalendarDay::text(day));
    ASSERT_GE(r.stops.size(), 3u);
    ASSERT_LE(r.stops.size(), 5u);
    ASSERT_EQ(r.bags.size(), r.stops.size());
    // Start, stops and disposal site stand apart; every stop is a kerb lane with its bin on the
    // sidewalk, the loading scene's pose, and reached along the roads from the one before.
    std::vector<engine::Vec3> places{r.start.spot.on_road};
    for (const auto& s : r.stops) {
      EXPECT_NE(s.side, game::TownLayout::Side::East);
      EXPECT_TRUE(roads.on_road(s.spot.on_road));
      EXPECT_FALSE(roads.on_road(s.spot.sidewalk));
      EXPECT_FALSE(c.town().is_reserved(s.column, s.row));
      places.push_back(s.spot.on_road);
    }
    places.push_back(r.disposal.on_road);
    // Checks each pair once by straight-line distance: five stops with start and disposal make 7
    // places and 21 pairs. The 0.01 absorbs float rounding.
    for (std::size_t a = 0; a < places.size(); ++a)
      for (std::size_t b = a + 1; b < places.size(); ++b)
        EXPECT_GE(glm::length(places[a] - places[b]), DailyRoute::kMinApart - 0.01f)
            << a << "," << b;
    const auto mission = r.mission();
    ASSERT_EQ(mission.stops.size(), r.stops.size() + 1);
    EXPECT_EQ(mission.stops.back().kind, GameContent::Stop::Kind::Dispose);
    // Stops one short of the end, because the last stop is the disposal site checked above.
    for (std::size_t k = 0; k + 1 < mission.stops.size(); ++k) {
      EXPECT_EQ(mission.stops[k].kind, GameContent::Stop::Kind::Collect);
      EXPECT_GE(mission.stops[k].bags, 1);
    }
    EXPECT_GT(r.length_m, 0) << "every leg has a way along the roads";
    std::vector<GameContent::Pose> via;
    // The disposal site is included, so the final leg is checked for crossings too.
    for (const auto& s : mission.stops) via.push_back({s.spot.on_road, s.spot.road_yaw_degrees});
    EXPECT_FALSE(DailyRoute::crosses_a_crossing(c.town(), mission.start, via));
    // The rule is a lower bound here: a route may get more time than it gives, but not less.
    EXPECT_GE(r.limit_s, DailyRoute::limit_for(r.length_m, static_cast<int>(r.stops.size())));
    EXPECT_NE(mission.briefing[0].find(CalendarDay::long_text(day)), std::string::npos);

    const DailyRoute again = DailyRoute::generate(day, c);
    // Must be an ASSERT, since the loop below indexes both stop lists with the same k.
    ASSERT_EQ(again.stops.size(), r.stops.size());
    EXPECT_TRUE(same(again.start, r.start));
    for (std::size_t k = 0; k < r.stops.size(); ++k) EXPECT_TRUE(same(again.stops[k], r.stops[k]));
    EXPECT_EQ(again.limit_s, r.limit_s);
    EXPECT_EQ(again.length_m, r.length_m);
    // Day 0 has no yesterday. After that a day counts as different if its number of stops or its
    // first stop changed; routes that part only at a later stop are not counted. More than 300 of
    // the 364 comparisons must differ.
    if (n > 0 &&
        (r.stops.size() != yesterday.stops.size() || !same(r.stops[0], yesterday.stops[0])))
      ++differs_from_yesterday;
    yesterday = r;
    min_limit = std::min(min_limit, r.limit_s);
    max_limit = std::max(max_limit, r.limit_s);
    min_len = std::min(min_len, r.length_m);
    max_len = std::max(max_len, r.length_m);
  }
  EXPECT_GT(differs_from_yesterday, 300) << "a new day is a new route";
  std::printf("365 days from 2027-01-01: limits %d..%d s, lengths %d..%d m\n", min_limit, max_limit,
              min_len, max_len);
}

TEST(DailyRouteTest, TheLimitRuleGivesAMissionsDriveAboutItsOwnLimit) {
  // The missions' own limits against their drives: the daily route's rule is of the same kind.
  const auto& c = content();
  // In mission order, in seconds. The loop reads limits[m] for each loaded mission, so a mission
  // added to the content needs an entry here.
  const int limits[] = {120, 300, 360, 420, 420, 380, 400, 420, 440, 450};
  for (std::size_t m = 0; m < c.missions().size(); ++m) {
    const auto& mission = c.missions()[m];
    std::vector<GameContent::Pose> via;
    for (const auto& s : mission.stops) via.push_back({s.spot.on_road, s.spot.road_yaw_degrees});
    const float len = DailyRoute::length_along_roads(c.town().roads(), mission.start, via);
    // Adding 0.5 before the cast rounds to the nearest metre, so 812.6 becomes 813 and not 812.
    const int rule = DailyRoute::limit_for(static_cast<int>(len + 0.5f),
                                           static_cast<int>(mission.stops.size()) - 1);
    // Between 60 % and 120 % of the mission's own limit: a payout grade asks of a daily route
    // about what it asks of a mission of the same drive.
    EXPECT_GE(rule, 0.6 * limits[m]) << "mission " << m + 1 << ": " << len << " m";
    // Mission 1 with its 120 s accepts a rule value from 72 to 144 s; a limit of 450 s accepts 270
    // to 540 s.
    EXPECT_LE(rule, 1.2 * limits[m]) << "mission " << m + 1 << ": " << len << " m";
  }
}

}  // namespace
