#include "game/town/TownLayout.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::ContentNode;
using engine::Vec2;
using engine::Vec3;

namespace {
// A small deterministic generator (xorshift32), so the town is the same on every machine.
float next01(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s & 0xffffff) / static_cast<float>(0x1000000);
}
float range(std::uint32_t& s, float lo, float hi) {
  return lo + (hi - lo) * next01(s);
}
}  // namespace

Vec3 TownLayout::junction(int column, int row) const {
  return {column * spacing_, 0.0f, row * spacing_};
}

Vec3 TownLayout::block_centre(int i, int j) const {
  return {(i + 0.5f) * spacing_, 0.0f, (j + 0.5f) * spacing_};
}

bool TownLayout::is_reserved(int i, int j) const {
  auto key = std::make_pair(i, j);
  return std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end() ||
         std::find(parks_.begin(), parks_.end(), key) != parks_.end();
}

TownLayout::Side TownLayout::side_from(const ContentNode& n) {
  const std::string s = n.as_string();
  if (s == "north") return Side::North;
  if (s == "south") return Side::South;
  if (s == "east") return Side::East;
  if (s == "west") return Side::West;
  n.fail("should be one of \"north\", \"south\", \"east\", \"west\"");
}

TownLayout::KerbSpot TownLayout::kerb_spot(int i, int j, Side side, float t) const {
  const float half_road = road_width_ * 0.5f;
  const float lane = road_width_ * 0.25f;  // centre of the lane next to the kerb
  const float inner = spacing_ - road_width_;
  const Vec3 c = block_centre(i, j);
  const float edge = inner * 0.5f;
  const float along = -edge + inner * std::clamp(t, 0.05f, 0.95f);
  KerbSpot k{};
  switch (side) {
    case Side::North:  // the road on the block's −z side, driven westwards by the kerb
      k.on_road = {c.x + along, 0, c.z - edge - half_road + lane};
      k.sidewalk = {c.x + along, 0, c.z - edge + sidewalk_ * 0.5f};
      k.road_yaw_degrees = 90;
      break;
    case Side::South:
      k.on_road = {c.x + along, 0, c.z + edge + half_road - lane};
      k.sidewalk = {c.x + along, 0, c.z + edge - sidewalk_ * 0.5f};
      k.road_yaw_degrees = -90;
      break;
    case Side::West:
      k.on_road = {c.x - edge - half_road + lane, 0, c.z + along};
      k.sidewalk = {c.x - edge + sidewalk_ * 0.5f, 0, c.z + along};
      k.road_yaw_degrees = 180;
      break;
    case Side::East:
      k.on_road = {c.x + edge + half_road - lane, 0, c.z + along};
      k.sidewalk = {c.x + edge - sidewalk_ * 0.5f, 0, c.z + along};
      k.road_yaw_degrees = 0;
      break;
  }
  return k;
}

TownLayout TownLayout::from_content(const ContentNode& town) {
  TownLayout t;
  const ContentNode grid = town["grid"];
  t.columns_ = grid["columns"].as_int(1, 20);
  t.rows_ = grid["rows"].as_int(1, 20);
  t.spacing_ = static_cast<float>(grid["spacing"].as_number(30, 300));
  t.road_width_ = static_cast<float>(grid["road_width"].as_number(6, 20));
  t.sidewalk_ = static_cast<float>(grid.get_number("sidewalk_width", 3));
  if (t.road_width_ + 2 * t.sidewalk_ + 10 > t.spacing_)
    grid["spacing"].fail("leaves no room for buildings between the roads and sidewalks");
  auto std_seed = static_cast<std::uint32_t>(town.get_int("seed", 1));
  std::uint32_t rng = std_seed ? std_seed : 1u;

  if (auto r = town.find("reserved_blocks"))
    for (auto& b : r->items())
      t.reserved_.push_back({b.at(0).as_int(0, t.columns_ - 1), b.at(1).as_int(0, t.rows_ - 1)});
  if (auto p = town.find("parks"))
    for (auto& b : p->items())
      t.parks_.push_back({b.at(0).as_int(0, t.columns_ - 1), b.at(1).as_int(0, t.rows_ - 1)});

  // Junctions and the grid's straight roads.
  const int cols = t.columns_ + 1, rows = t.rows_ + 1;
  auto node = [cols](int i, int j) { return j * cols + i; };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) t.roads_.add_node(t.junction(i, j));
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i + 1 < cols; ++i) t.roads_.add_road(node(i, j), node(i + 1, j), t.road_width_);
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j + 1 < rows; ++j) t.roads_.add_road(node(i, j), node(i, j + 1), t.road_width_);

  // Extra roads between grid junctions, bending through their "via" points.
  if (auto extra = town.find("extra_roads")) {
    for (auto& r : extra->items()) {
      const auto from = r["from"], to = r["to"];
      const int fi = from.at(0).as_int(0, cols - 1), fj = from.at(1).as_int(0, rows - 1);
      const int ti = to.at(0).as_int(0, cols - 1), tj = to.at(1).as_int(0, rows - 1);
      std::vector<Vec3> via;
      if (auto v = r.find("via"))
        for (auto& p : v->items()) via.push_back(p.as_vec3());
      if (fi == ti && fj == tj) r["to"].fail("must name another junction than \"from\"");
      t.roads_.add_road(node(fi, fj), node(ti, tj), t.road_width_, via);
    }
  }

  for (int j = 0; j < t.rows_; ++j)
    for (int i = 0; i < t.columns_; ++i) t.lay_block(i, j, rng);

  // Crossings: a point on a road's centre line, walked over from kerb to kerb (and a step onto
  // each sidewalk), across the road's own direction.
  if (auto crossings = town.find("crossings")) {
    for (auto& c : crossings->items()) {
      const Vec3 at = c["at"].as_vec3();
      const auto road = t.roads_.closest_point(at);
      if (road.road < 0 || road.distance > 0.5f)
        c["at"].fail("should be a point on a road's centre line");
      const auto& line = t.roads_.roads()[static_cast<std::size_t>(road.road)].centre;
      const Vec3 along = glm::normalize(line.back() - line.front());
      const Vec3 across{-along.z, 0, along.x};
      const float reach = t.road_width_ * 0.5f + t.sidewalk_ * 0.5f;
      t.crossings_.push_back({road.position - across * reach, road.position + across * reach});
    }
  }

  const float margin = t.road_width_;
  t.min_ = {-margin, -margin};
  t.max_ = {t.columns_ * t.spacing_ + margin, t.rows_ * t.spacing_ + margin};
  for (auto& r : t.roads_.roads())
    for (auto& p : r.centre) {
      t.min_ = glm::min(t.min_, Vec2(p.x - margin, p.z - margin));
      t.max_ = glm::max(t.max_, Vec2(p.x + margin, p.z + margin));
    }
  return t;
}

void TownLayout::lay_block(int i, int j, std::uint32_t& rng) {
  const Vec3 c = block_centre(i, j);
  const float inner = spacing_ - road_width_;  // kerb to kerb across the block
  const float h = inner * 0.5f;
  // Sidewalk ring as four slabs, and the walking loop along its middle.
  const float sw = sidewalk_;
  slabs_.push_back({{c.x, 0, c.z - h + sw / 2}, {inner, sw}, "sidewalk"});
  slabs_.push_back({{c.x, 0, c.z + h - sw / 2}, {inner, sw}, "sidewalk"});
  slabs_.push_back({{c.x - h + sw / 2, 0, c.z}, {sw, inner - 2 * sw}, "sidewalk"});
  slabs_.push_back({{c.x + h - sw / 2, 0, c.z}, {sw, inner - 2 * sw}, "sidewalk"});
  const float w = h - sw / 2;
  walk_loops_.push_back(
      {{c.x - w, 0, c.z - w}, {c.x + w, 0, c.z - w}, {c.x + w, 0, c.z + w}, {c.x - w, 0, c.z + w}});

  const auto key = std::make_pair(i, j);
  const bool park = std::find(parks_.begin(), parks_.end(), key) != parks_.end();
  const bool reserved = std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end();
  const float lot = inner - 2 * sw;  // the buildable square inside the sidewalk
  if (reserved) {
    slabs_.push_back({{c.x, 0, c.z}, {lot, lot}, "yard"});
    return;
  }
  if (park) {
    slabs_.push_back({{c.x, 0, c.z}, {lot, lot}, "grass"});
    for (int k = 0; k < 9; ++k) {
      const Vec3 p{c.x + range(rng, -lot / 2 + 3, lot / 2 - 3), 0,
                   c.z + range(rng, -lot / 2 + 3, lot / 2 - 3)};
      props_.push_back({"tree", p, range(rng, 0, 360), true});
    }
    props_.push_back({"bench", {c.x, 0, c.z - lot / 2 + 2}, 0, true});
    return;
  }
  // Buildings along the four edges of the lot, leaving a courtyard in the middle.
  const int per_side = lot > 50 ? 3 : 2;
  const float depth = std::min(14.0f, lot * 0.3f);
  for (int s = 0; s < 4; ++s) {
    for (int k = 0; k < per_side; ++k) {
      // Corners belong to the north and south rows; the east and west rows fill between them.
      const bool ns = s < 2;
      const int count = per_side;
      const float span = ns ? lot : lot - 2 * depth;
      const float bw = span / count - 1.0f;
      if (bw < 6.0f) continue;
      const float along = -span / 2 + (k + 0.5f) * (span / count);
      const float off = lot / 2 - depth / 2;
      Vec3 centre;
      Vec2 size;
      if (ns) {
        centre = {c.x + along, 0, c.z + (s == 0 ? -off : off)};
        size = {bw, depth};
      } else {
        centre = {c.x + (s == 2 ? -off : off), 0, c.z + along};
        size = {depth, bw};
      }
      const int storeys = 2 + static_cast<int>(range(rng, 0, 4.99f));
      buildings_.push_back(
          {centre, size, storeys * 3.2f, static_cast<int>(range(rng, 0, 5.99f)), storeys});
    }
  }
  // Street furniture on the sidewalk: lamps at the corners, a tree and a bench on two sides,
  // and a parked car at one kerb.
  for (int cx = -1; cx <= 1; cx += 2)
    for (int cz = -1; cz <= 1; cz += 2)
      props_.push_back({"lamp", {c.x + cx * (h - 0.8f), 0, c.z + cz * (h - 0.8f)}, 0, true});
  props_.push_back({"tree", {c.x + range(rng, -lot / 3, lot / 3), 0, c.z - h + sw / 2}, 0, true});
  props_.push_back({"tree", {c.x - h + sw / 2, 0, c.z + range(rng, -lot / 3, lot / 3)}, 0, true});
  props_.push_back({"hydrant", {c.x + h - 0.6f, 0, c.z + range(rng, -lot / 3, lot / 3)}, 0, true});
  if (next01(rng) < 0.6f) {
    // Parked tight against the block's east kerb (its centre 0.95 m out, a car being 1.8 m
    // wide), leaving the lane beside it free; destinations therefore use the other three sides.
    const float x = c.x + h + 0.95f;
    props_.push_back({"parked_car", {x, 0, c.z + range(rng, -lot / 4, lot / 4)}, 0, true});
  }
}

}  // namespace game
