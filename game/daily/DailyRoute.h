#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/town/GameContent.h"
#include "game/town/TownLayout.h"

namespace game {

// The route of one calendar day, the same for every player: a start, three to five collection
// points at kerbs a loading scene can serve, and the disposal site, with a time limit that
// follows the drive along the roads. A pure function of the day (yyyymmdd) and the town: every
// choice is made on whole numbers from the game's own generator, so the desktop, the browser
// and the headless game draw the same route.
class DailyRoute {
 public:
  static constexpr int kMinStops = 3;
  static constexpr int kMaxStops = 5;
  // m between any two of the start, the stops and the disposal site, straight line.
  static constexpr float kMinApart = 70.0f;
  // m/s of the drive the limit allows for; a mission's limit gives about the same.
  static constexpr int kFairSpeedDm = 40;  // decimetres per second
  // s a collection point adds: the arrival fade, the loading scene and the fade back.
  static constexpr int kPerStopSeconds = 12;
  // s on top of it all, so a player who takes a wrong turn can still finish.
  static constexpr int kMarginSeconds = 30;

  // A kerb spot by its integer coordinates, so the choice itself never depends on floats.
  struct Kerb {
    int column = 0;
    int row = 0;
    TownLayout::Side side = TownLayout::Side::North;
    int at_tenths = 5;  // along the side, 1..9 tenths
    TownLayout::KerbSpot spot{};
    std::string street;
  };

  int day = 0;
  Kerb start;
  std::vector<Kerb> stops;  // visiting order; the disposal site follows
  std::vector<int> bags;    // per stop
  TownLayout::KerbSpot disposal{};
  int length_m = 0;  // along the roads, start to disposal site
  int limit_s = 0;

  // m from a zebra crossing's middle that a route's centre line keeps: pedestrians cross
  // there, and a day's route goes round them.
  static constexpr float kCrossingClear = 10.0f;
  // Draws of a day before the last one stands.
  static constexpr int kDraws = 256;

  static DailyRoute generate(int day, const GameContent& content);
  // Whether the drive from `from` through `via` passes a zebra crossing.
  static bool crosses_a_crossing(const TownLayout& town, const GameContent::Pose& from,
                                 const std::vector<GameContent::Pose>& via);
  // The route as a mission of the content's form: start, one briefing page, the stops with
  // their objectives and the disposal site last.
  GameContent::Mission mission() const;
  // Metres along the roads from `from` (facing `yaw_degrees`) through `via` in turn, as the
  // minimap's route finder plans them: a truck that leaves a stop along its kerb.
  static float length_along_roads(const RoadNetwork& roads, const GameContent::Pose& from,
                                  const std::vector<GameContent::Pose>& via);
  // The limit for a drive of `length_m` with `collect` collection points, whole tens of s.
  static int limit_for(int length_m, int collect);
  // Every kerb a route may use, in a fixed order.
  static std::vector<Kerb> candidates(const TownLayout& town, const TownLayout::KerbSpot& disposal);
  // The street a kerb lies on ("Market Street").
  static std::string street(const TownLayout& town, int column, int row, TownLayout::Side side);

 private:
  static DailyRoute draw(int day, const GameContent& content, std::uint32_t seed);
};

}  // namespace game
