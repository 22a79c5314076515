/*
 * Turns the town, missions and trucks documents into typed values, checking counts and ranges on
 * the way. The town comes first because kerb positions in the missions are worked out from its
 * grid, and the disposal site comes before the mission list because each final stop copies it.
 * load() only reads the files and passes them to from_nodes(), so nodes from another source go
 * through the same checks.
 */
#include "game/town/GameContent.h"

#include <cstdlib>

#include "engine/platform/DataRoot.h"

namespace game {

using engine::ContentNode;

namespace {

// Blocks lie between junctions, so a town of 4 columns accepts 0 to 3. `at` is a fraction of the
// block's side, which kerb_spot() keeps within 0.05 to 0.95: on an 80 m side, 0 lands 4 m from the
// corner.
TownLayout::KerbSpot place(const TownLayout& town, const ContentNode& n) {
  const auto block = n["block"];
  if (block.size() != 2) block.fail("should be [column, row]");
  const int i = block.at(0).as_int(0, town.columns() - 1);
  const int j = block.at(1).as_int(0, town.rows() - 1);
  const auto side = TownLayout::side_from(n["side"]);
  if (side == TownLayout::Side::East)
    n["side"].fail("east kerbs are lined with parked cars; use north, south or west");
  return town.kerb_spot(i, j, side, static_cast<float>(n["at"].as_number(0, 1)));
}

// No return follows the final fail, so this relies on fail throwing.
game::TruckKind truck_model(const ContentNode& m) {
  const std::string name = m.as_string();
  if (name == "rear_loader") return game::TruckKind::RearLoader;
  if (name == "side_loader") return game::TruckKind::SideLoader;
  if (name == "front_loader") return game::TruckKind::FrontLoader;
  m.fail("should be \"rear_loader\", \"side_loader\" or \"front_loader\"");
}

// The two arguments of each read are its allowed limits. A VehicleSettings field not assigned here
// keeps its default.
engine::VehicleSettings tuning_from(const ContentNode& t) {
  engine::VehicleSettings s;
  s.mass = static_cast<float>(t["mass"].as_number(1000, 40000));
  s.engine_force = static_cast<float>(t["engine_force"].as_number(1000, 200000));
  s.brake_force = static_cast<float>(t["brake_force"].as_number(1000, 400000));
  s.top_speed_kmh = static_cast<float>(t["top_speed_kmh"].as_number(10, 160));
  s.steering_lock_degrees = static_cast<float>(t["steering_lock_degrees"].as_number(10, 60));
  s.tank_capacity = static_cast<float>(t["tank_capacity"].as_number(1, 1000));
  s.idle_consumption = static_cast<float>(t["idle_consumption"].as_number(0, 10));
  s.full_throttle_consumption = static_cast<float>(t["full_throttle_consumption"].as_number(0, 10));
  return s;
}

}  // namespace

std::string GameContent::default_dir() {
  // A variable that is set but empty counts as unset. Any other value is returned as it stands,
  // without checking that the folder exists.
  if (const char* env = std::getenv("SKIPWAGON_CONTENT"); env && *env) return env;
  const auto& root = engine::DataRoot::get();
  // Joining "content" to an empty root would give a path relative to the working directory, so the
  // empty case is returned separately.
  return root.empty() ? std::string() : (root / "content").string();
}

std::string GameContent::missing_data_message() {
  return "no data folder (looked at " + engine::DataRoot::searched() +
         "): set SKIPWAGON_DATA to a folder holding content/ and fonts/";
}

GameContent GameContent::load(const std::string& dir) {
  // C++ does not fix the order in which arguments are evaluated, so with several broken files,
  // which one is reported first may vary.
  return from_nodes(ContentNode::load(dir + "/town.json"),
                    ContentNode::load(dir + "/missions.json"),
                    ContentNode::load(dir + "/trucks.json"));
}

GameContent GameContent::from_nodes(const ContentNode& town, const ContentNode& missions,
                                    const ContentNode& trucks) {
  GameContent c;
  c.town_ = TownLayout::from_content(town);
  c.disposal_ = place(c.town_, missions["disposal_site"]);
  const auto list = missions["missions"];
  if (list.size() != 10)
    list.fail("should hold the ten missions, but holds " + std::to_string(list.size()));
  for (const auto& m : list.items()) {
    Mission mission;
    const auto start = place(c.town_, m["start"]);
    // Uses the road side of the kerb spot: the truck starts in the lane next to the kerb, facing
    // the way that lane is driven.
    mission.start = {start.on_road, start.road_yaw_degrees};
    const auto pages = m["briefing"];
    // missions_ is empty only while the first mission is being read, since the push comes at the
    // end of the loop body; that mission therefore needs two pages.
    const std::size_t want_pages = c.missions_.empty() ? 2 : 1;
    if (pages.size() != want_pages)
      pages.fail("should have " + std::to_string(want_pages) +
                 (want_pages == 1 ? " page" : " pages"));
    for (const auto& p : pages.items()) mission.briefing.push_back(p.as_string());
    const auto stops = m["stops"];
    if (stops.size() < 2)
      stops.fail("should have at least one collection point and the disposal site");
    for (std::size_t k = 0; k < stops.size(); ++k) {
      const auto s = stops.at(k);
      const std::string kind = s["kind"].as_string();
      Stop stop{};
      stop.objective = s["objective"].as_string();
      // The two checks on `last` below allow exactly one "dispose" stop, at the end. With three
      // stops, k = 0 and 1 must collect and k = 2 must dispose.
      const bool last = k + 1 == stops.size();
      if (kind == "collect") {
        if (last) s["kind"].fail("the last stop must be the disposal site (\"dispose\")");
        stop.kind = Stop::Kind::Collect;
        stop.spot = place(c.town_, s);
        stop.bags = s["bags"].as_int(1, 8);
      } else if (kind == "dispose") {
        if (!last) s["kind"].fail("only the last stop is the disposal site");
        stop.kind = Stop::Kind::Dispose;
        // The position is shared by all missions, so a block or side written on this stop is not
        // read.
        stop.spot = c.disposal_;
        stop.bags = 0;
      } else {
        s["kind"].fail("should be \"collect\" or \"dispose\"");
      }
      mission.stops.push_back(std::move(stop));
    }
    c.missions_.push_back(std::move(mission));
  }
  const auto tl = trucks["trucks"];
  if (tl.size() != 3) tl.fail("should hold the garage's three trucks");
  // The braces fill Truck in member order. Swapping its two neighbouring colour fields would still
  // compile but would exchange arrow and icon colours.
  for (const auto& t : tl.items())
    c.trucks_.push_back({t["name"].as_string(),
                         {truck_model(t["model"]), t["colour"].as_color()},
                         t["arrow_colour"].as_color(),
                         t["icon_colour"].as_color(),
                         tuning_from(t["tuning"])});
  return c;
}

}  // namespace game
