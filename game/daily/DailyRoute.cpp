#include "game/daily/DailyRoute.h"

#include <algorithm>

#include "game/core/CalendarDay.h"
#include "game/town/DirectedRoute.h"

namespace game {

namespace {

using engine::Vec3;
using Side = TownLayout::Side;

// splitmix32: whole-number steps only, identical everywhere.
struct Rng {
  std::uint32_t s;
  std::uint32_t next() {
    std::uint32_t z = (s += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
  }
  // 0 .. n-1, without the bias of a plain modulo.
  std::uint32_t below(std::uint32_t n) {
    const std::uint32_t limit = 0xffffffffu - 0xffffffffu % n;
    std::uint32_t v;
    do v = next();
    while (v >= limit);
    return v % n;
  }
};

float apart2(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

Vec3 forward(float yaw_degrees) {
  // Yaw 0 faces -z; a kerb's yaw is a multiple of 90, so no trigonometry is needed.
  const int q = ((static_cast<int>(yaw_degrees) % 360) + 360) % 360 / 90;
  static const Vec3 kDirs[] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  return kDirs[q];
}

float polyline(const Vec3& from, const std::vector<Vec3>& pts) {
  float len = 0.0f;
  Vec3 at = from;
  for (const Vec3& p : pts) {
    len += glm::length(p - at);
    at = p;
  }
  return len;
}

}  // namespace

std::string DailyRoute::street(const TownLayout& town, int column, int row, Side side) {
  // The roads between the blocks, west to east and north to south, as the missions name them.
  static const char* kAcross[] = {"North Road", "Mill Street", "Market Street", "Station Road",
                                  "Harbour Road"};
  static const char* kDown[] = {"West Lane",    "Oak Avenue", "Church Street",
                                "Baker Street", "River Lane", "East Road"};
  auto pick = [](const char* const* names, int count, int k) {
    return k >= 0 && k < count ? std::string(names[k]) : "Road " + std::to_string(k + 1);
  };
  (void)town;
  switch (side) {
    case Side::North:
      return pick(kAcross, 5, row);
    case Side::South:
      return pick(kAcross, 5, row + 1);
    case Side::West:
      return pick(kDown, 6, column);
    case Side::East:
      return pick(kDown, 6, column + 1);
  }
  return {};
}

std::vector<DailyRoute::Kerb> DailyRoute::candidates(const TownLayout& town,
                                                     const TownLayout::KerbSpot& disposal) {
  std::vector<Kerb> out;
  const float clear_of_disposal = kMinApart * kMinApart;
  for (int j = 0; j < town.rows(); ++j)
    for (int i = 0; i < town.columns(); ++i) {
      // The disposal site's yard has no kerb bins of its own.
      if (town.is_reserved(i, j)) continue;
      // The roads running north-south have parked cars along their east kerbs, in the lane a
      // truck heading south drives: a west-side stop reached from the north would sit behind
      // them. The east-west roads have none.
      for (Side side : {Side::North, Side::South})
        for (int t = 3; t <= 7; t += 2) {
          const auto spot = town.kerb_spot(i, j, side, static_cast<float>(t) / 10.0f);
          if (apart2(spot.on_road, disposal.on_road) < clear_of_disposal) continue;
          // Clear of the zebra crossings (civilians cross there) by a truck's length.
          bool clear = true;
          for (const auto& c : town.crossings())
            for (const Vec3& end : c)
              if (apart2(spot.on_road, end) < 14.0f * 14.0f) clear = false;
          // The bin needs its own piece of sidewalk, clear of trees, lamps and benches.
          for (const auto& p : town.props())
            if (p.kind != "parked_car" && apart2(spot.sidewalk, p.position) < 1.6f * 1.6f)
              clear = false;
          if (!clear || !town.roads().on_road(spot.on_road) || town.roads().on_road(spot.sidewalk))
            continue;
          out.push_back({i, j, side, t, spot, street(town, i, j, side)});
        }
    }
  return out;
}

float DailyRoute::length_along_roads(const RoadNetwork& roads, const GameContent::Pose& from,
                                     const std::vector<GameContent::Pose>& via) {
  float total = 0.0f;
  GameContent::Pose at = from;
  for (const auto& next : via) {
    const auto pts =
        DirectedRoute::plan(roads, at.position, forward(at.yaw_degrees), next.position);
    if (pts.empty()) return -1.0f;
    total += polyline(at.position, pts);
    at = next;
  }
  return total;
}

int DailyRoute::limit_for(int length_m, int collect) {
  const int drive = (length_m * 10 + kFairSpeedDm - 1) / kFairSpeedDm;
  const int raw = drive + collect * kPerStopSeconds + kMarginSeconds;
  return (raw + 9) / 10 * 10;
}

bool DailyRoute::crosses_a_crossing(const TownLayout& town, const GameContent::Pose& from,
                                    const std::vector<GameContent::Pose>& via) {
  GameContent::Pose at = from;
  for (const auto& next : via) {
    const auto pts =
        DirectedRoute::plan(town.roads(), at.position, forward(at.yaw_degrees), next.position);
    Vec3 a = at.position;
    for (const Vec3& b : pts) {
      for (const auto& c : town.crossings()) {
        if (c.size() < 2) continue;
        const Vec3 mid = (c.front() + c.back()) * 0.5f;
        const Vec3 ab = b - a;
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        const float u =
            len2 > 0 ? std::clamp(((mid.x - a.x) * ab.x + (mid.z - a.z) * ab.z) / len2, 0.0f, 1.0f)
                     : 0.0f;
        if (apart2(a + ab * u, mid) < kCrossingClear * kCrossingClear) return true;
      }
      a = b;
    }
    at = next;
  }
  return false;
}

DailyRoute DailyRoute::generate(int day, const GameContent& content) {
  Rng rng{static_cast<std::uint32_t>(day) * 2654435761u ^ 0x5eedda11u};
  DailyRoute r;
  // Draws until a route keeps off the zebra crossings; the last draw stands if none does.
  for (int attempt = 0; attempt < kDraws; ++attempt) {
    r = draw(day, content, rng.next());
    std::vector<GameContent::Pose> via;
    for (const Kerb& k : r.stops) via.push_back({k.spot.on_road, k.spot.road_yaw_degrees});
    via.push_back({r.disposal.on_road, r.disposal.road_yaw_degrees});
    if (!crosses_a_crossing(content.town(), {r.start.spot.on_road, r.start.spot.road_yaw_degrees},
                            via))
      break;
  }
  return r;
}

DailyRoute DailyRoute::draw(int day, const GameContent& content, std::uint32_t seed) {
  const TownLayout& town = content.town();
  DailyRoute r;
  r.day = day;
  r.disposal = content.disposal_site();
  std::vector<Kerb> pool = candidates(town, r.disposal);
  Rng rng{seed};
  for (std::size_t i = pool.size(); i > 1; --i)
    std::swap(pool[i - 1], pool[rng.below(static_cast<std::uint32_t>(i))]);
  const int want = kMinStops + static_cast<int>(rng.below(kMaxStops - kMinStops + 1));

  // The first kerbs of the shuffled pool that keep their distance from those already taken:
  // the start first, then the stops.
  std::vector<Kerb> taken;
  for (const Kerb& k : pool) {
    if (static_cast<int>(taken.size()) == want + 1) break;
    bool far = true;
    for (const Kerb& t : taken)
      if (apart2(k.spot.on_road, t.spot.on_road) < kMinApart * kMinApart) far = false;
    if (far) taken.push_back(k);
  }
  r.start = taken.front();
  // Visited nearest first from the start, so the day is a round, not a zig-zag.
  std::vector<Kerb> left(taken.begin() + 1, taken.end());
  Vec3 at = r.start.spot.on_road;
  while (!left.empty()) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < left.size(); ++k)
      if (apart2(at, left[k].spot.on_road) < apart2(at, left[best].spot.on_road)) best = k;
    r.stops.push_back(left[best]);
    at = left[best].spot.on_road;
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
  }
  for (std::size_t k = 0; k < r.stops.size(); ++k)
    r.bags.push_back(4 + static_cast<int>(rng.below(2)));

  std::vector<GameContent::Pose> via;
  for (const Kerb& k : r.stops) via.push_back({k.spot.on_road, k.spot.road_yaw_degrees});
  via.push_back({r.disposal.on_road, r.disposal.road_yaw_degrees});
  const float len =
      length_along_roads(town.roads(), {r.start.spot.on_road, r.start.spot.road_yaw_degrees}, via);
  // Whole metres before any arithmetic, so a last-bit difference cannot move the limit.
  r.length_m = len < 0 ? -1 : static_cast<int>(len + 0.5f);
  r.limit_s = limit_for(std::max(r.length_m, 0), static_cast<int>(r.stops.size()));
  return r;
}

GameContent::Mission DailyRoute::mission() const {
  GameContent::Mission m;
  m.start = {start.spot.on_road, start.spot.road_yaw_degrees};
  std::string page = "Today's route, " + CalendarDay::long_text(day) + ": " +
                     std::to_string(stops.size()) + " stops, then the disposal site.";
  for (std::size_t k = 0; k < stops.size(); ++k)
    page += (k == 0 ? " " : ", ") + std::to_string(k + 1) + ". " + stops[k].street;
  const int mm = limit_s / 60, ss = limit_s % 60;
  page += ". Time: " + std::to_string(mm) + ":" + (ss < 10 ? "0" : "") + std::to_string(ss) + ".";
  m.briefing.push_back(page);
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const bool last = k + 1 == stops.size();
    std::string objective = "Stop " + std::to_string(k + 1) + " of " +
                            std::to_string(stops.size()) + ": the bins on " + stops[k].street +
                            (last ? ", the last of today." : ".");
    m.stops.push_back({GameContent::Stop::Kind::Collect, stops[k].spot, bags[k], objective});
  }
  m.stops.push_back({GameContent::Stop::Kind::Dispose, disposal, 0,
                     "Take today's load to the disposal site on Station Road."});
  return m;
}

}  // namespace game
