/*
 * Keeps a road graph flattened to the ground plane and answers nearest-point, on-road and
 * shortest-route queries on it. Junctions and roads are only appended and are known by their
 * index, so the numbers handed out by add_node() and add_road() stay valid. route() snaps both
 * ends with closest_point(), runs Dijkstra from junction to junction, and has walk() turn each
 * stretch of road into points. Heading plays no part, so a route may set off either way along the
 * first road.
 */
#include "game/town/RoadNetwork.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <stdexcept>

namespace game {

using engine::Vec3;

namespace {
// Height is ignored, so a query point above the ground measures the same as one on it.
float flat_distance(const Vec3& a, const Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

// Summed afresh on each call, so it cannot go stale but costs a pass over the centre line.
float RoadNetwork::Road::length() const {
  float sum = 0;
  for (std::size_t i = 1; i < centre.size(); ++i) sum += flat_distance(centre[i - 1], centre[i]);
  return sum;
}

// Numbers run from 0 in call order. TownLayout depends on this: it computes j * cols + i instead
// of keeping the returned values.
int RoadNetwork::add_node(const Vec3& position) {
  nodes_.push_back({{position.x, 0.0f, position.z}});
  return static_cast<int>(nodes_.size()) - 1;
}

int RoadNetwork::add_road(int from, int to, float width, std::vector<Vec3> via) {
  if (from < 0 || to < 0 || from >= static_cast<int>(nodes_.size()) ||
      to >= static_cast<int>(nodes_.size()) || from == to)
    throw std::invalid_argument("a road joins two different existing junctions");
  Road r{from, to, {}, width};
  // Both junctions are added around the via points, so a centre line has at least two points and
  // meets its junctions exactly.
  r.centre.push_back(nodes_[from].position);
  for (auto& v : via) r.centre.push_back({v.x, 0.0f, v.z});
  r.centre.push_back(nodes_[to].position);
  roads_.push_back(std::move(r));
  return static_cast<int>(roads_.size()) - 1;
}

RoadNetwork::RoadPoint RoadNetwork::closest_point(const Vec3& p) const {
  RoadPoint best;
  // With no roads this result is returned with road = -1, which callers must test before using it
  // as an index.
  best.distance = std::numeric_limits<float>::max();
  for (std::size_t ri = 0; ri < roads_.size(); ++ri) {
    const Road& r = roads_[ri];
    float along = 0;
    for (std::size_t i = 1; i < r.centre.size(); ++i) {
      const Vec3 a = r.centre[i - 1], b = r.centre[i];
      const engine::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
      const float len2 = glm::dot(ab, ab);
      // The clamp keeps the point on the segment: from x = 0 to 10, a query at (13, 4) gives t =
      // 1.3, cut to 1, and a distance of 5. Repeated points give len2 = 0, where t stays 0 to
      // avoid a division by zero.
      const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
      const Vec3 q = a + (b - a) * t;
      const float d = flat_distance(p, q);
      // On a tie the earlier road wins, so at a junction the lowest-numbered road there is
      // reported.
      if (d < best.distance) {
        best = {static_cast<int>(ri), along + std::sqrt(len2) * t, q, d};
      }
      along += std::sqrt(len2);
    }
  }
  return best;
}

bool RoadNetwork::on_road(const Vec3& p, float margin) const {
  for (std::size_t ri = 0; ri < roads_.size(); ++ri) {
    const Road& r = roads_[ri];
    for (std::size_t i = 1; i < r.centre.size(); ++i) {
      const Vec3 a = r.centre[i - 1], b = r.centre[i];
      const engine::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
      const float len2 = glm::dot(ab, ab);
      const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
      // With a width of 8 and a margin of 1, anything up to 5 m from the centre line counts.
      // Because t is clamped, the surface also reaches that far past a road's ends.
      if (flat_distance(p, a + (b - a) * t) <= r.width * 0.5f + margin) return true;
    }
  }
  return false;
}

std::vector<Vec3> RoadNetwork::walk(int road, float from_along, float to_along) const {
  // Points of the centre line strictly between the two distances, in walking order.
  const Road& r = roads_[road];
  std::vector<Vec3> pts;
  std::vector<float> at{0};
  for (std::size_t i = 1; i < r.centre.size(); ++i)
    at.push_back(at.back() + flat_distance(r.centre[i - 1], r.centre[i]));
  if (from_along <= to_along) {
    for (std::size_t i = 0; i < r.centre.size(); ++i)
      if (at[i] > from_along && at[i] < to_along) pts.push_back(r.centre[i]);
  } else {
    // Walking towards `from` lists the points backwards; the test before the decrement lets the
    // unsigned index stop after 0.
    for (std::size_t i = r.centre.size(); i-- > 0;)
      if (at[i] < from_along && at[i] > to_along) pts.push_back(r.centre[i]);
  }
  return pts;
}

std::vector<Vec3> RoadNetwork::route(const Vec3& from, const Vec3& to) const {
  if (roads_.empty()) return {};
  const RoadPoint a = closest_point(from), b = closest_point(to);
  std::vector<Vec3> out;
  if (a.road == b.road) {
    out = walk(a.road, a.along, b.along);
    out.insert(out.begin(), a.position);
    out.push_back(b.position);
    out.push_back(to);
    return out;
  }
  // Dijkstra over junctions, with two virtual starts (the two ends of a's road) and the ends of
  // b's road as goals.
  const std::size_t n = nodes_.size();
  std::vector<float> dist(n, std::numeric_limits<float>::max());
  std::vector<int> via_road(n, -1), prev(n, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
  const Road& ra = roads_[a.road];
  const float la = ra.length();
  // Either end of the first road may be the start. At 30 m along a 100 m road, the ends are seeded
  // with 30 and 70.
  auto seed = [&](int node, float d) {
    if (d < dist[node]) {
      dist[node] = d;
      via_road[node] = a.road;
      prev[node] = -1;
      q.push({d, node});
    }
  };
  seed(ra.from, a.along);
  seed(ra.to, la - a.along);
  while (!q.empty()) {
    auto [d, u] = q.top();
    q.pop();
    // A junction is pushed again whenever a shorter way is found, so older, longer entries are
    // skipped here.
    if (d > dist[u]) continue;
    for (std::size_t ri = 0; ri < roads_.size(); ++ri) {
      const Road& r = roads_[ri];
      int v = -1;
      // Roads run both ways, and add_road() refuses equal ends, so at most one of these tests
      // matches.
      if (r.from == u) v = r.to;
      if (r.to == u) v = r.from;
      if (v < 0) continue;
      const float nd = d + r.length();
      if (nd < dist[v]) {
        dist[v] = nd;
        prev[v] = u;
        // The road is kept as well as the junction because an extra road can join the same two
        // junctions as a grid road.
        via_road[v] = static_cast<int>(ri);
        q.push({nd, v});
      }
    }
  }
  const Road& rb = roads_[b.road];
  const float lb = rb.length();
  // If the two ends cost 100 and 50 and the target is 20 m along an 80 m road, the totals are 120
  // and 110, so the `to` end wins.
  const float via_from = dist[rb.from] + b.along;
  const float via_to = dist[rb.to] + (lb - b.along);
  const int goal = via_from <= via_to ? rb.from : rb.to;
  // The cheaper end was chosen, so if it was not reached, neither was the other.
  if (dist[goal] == std::numeric_limits<float>::max()) return {};

  // Junction chain back to a start.
  std::vector<int> chain;
  for (int v = goal; v >= 0; v = prev[v]) chain.push_back(v);
  std::reverse(chain.begin(), chain.end());

  out.push_back(a.position);
  const int first = chain.front();
  auto append = [&](const std::vector<Vec3>& pts) {
    out.insert(out.end(), pts.begin(), pts.end());
  };
  append(walk(a.road, a.along, first == ra.from ? 0.0f : la));
  out.push_back(nodes_[first].position);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const int r = via_road[chain[i]];
    const Road& road = roads_[r];
    // The junction just left tells which way the road is driven, and so whether its points are
    // walked in reverse.
    const bool forward = road.from == chain[i - 1];
    append(walk(r, forward ? 0.0f : road.length(), forward ? road.length() : 0.0f));
    out.push_back(nodes_[chain[i]].position);
  }
  append(walk(b.road, goal == rb.from ? 0.0f : lb, b.along));
  out.push_back(b.position);
  out.push_back(to);
  return out;
}

}  // namespace game
