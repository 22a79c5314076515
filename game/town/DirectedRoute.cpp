/*
 * Plans a drive that takes account of which way the vehicle faces. Both ends are snapped to their
 * nearest centre line, and the heading decides which end of the first road is reached first.
 * Dijkstra then runs over pairs of junction and arrival road, because which road may come next
 * depends on the one just driven. The cheapest chain of pairs is unrolled into waypoints, with
 * between() giving the bends of each road and plan() adding the junctions.
 */
#include "game/town/DirectedRoute.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "game/town/RoadNetwork.h"

namespace game {

namespace {

using engine::Vec3;

// Centre-line points of `road` strictly between two distances along it, in travel order.
std::vector<Vec3> between(const RoadNetwork::Road& road, float a, float b) {
  std::vector<Vec3> pts;
  float at = 0.0f;
  std::vector<float> marks;
  for (std::size_t i = 0; i < road.centre.size(); ++i) {
    // Centre points all have y = 0, so these lengths agree with the flat distances that
    // RoadPoint::along is measured in.
    if (i > 0) at += glm::length(road.centre[i] - road.centre[i - 1]);
    marks.push_back(at);
  }
  // The comparisons are strict because plan() adds the end points itself. With marks 0, 40 and
  // 100, going from 100 to 0 gives just the point at 40.
  if (a <= b) {
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (marks[i] > a && marks[i] < b) pts.push_back(road.centre[i]);
  } else {
    for (std::size_t i = marks.size(); i-- > 0;)
      if (marks[i] < a && marks[i] > b) pts.push_back(road.centre[i]);
  }
  return pts;
}

// The centre line's direction at `along` metres, from the `from` end towards the `to` end.
Vec3 tangent_at(const RoadNetwork::Road& road, float along) {
  float at = 0.0f;
  for (std::size_t i = 1; i < road.centre.size(); ++i) {
    const Vec3 seg = road.centre[i] - road.centre[i - 1];
    const float len = glm::length(seg);
    // The last segment is taken even if rounding puts `along` past the summed length. A
    // zero-length segment is returned as it is, to avoid dividing by zero.
    if (at + len >= along || i + 1 == road.centre.size()) return len > 0 ? seg / len : seg;
    at += len;
  }
  return Vec3(0.0f);
}

}  // namespace

std::vector<Vec3> DirectedRoute::plan(const RoadNetwork& roads, const Vec3& from,
                                      const Vec3& heading, const Vec3& to) {
  const auto& all = roads.roads();
  const RoadNetwork::RoadPoint a = roads.closest_point(from);
  const RoadNetwork::RoadPoint b = roads.closest_point(to);
  if (a.road < 0 || b.road < 0) return {};
  const RoadNetwork::Road& ra = all[a.road];
  const RoadNetwork::Road& rb = all[b.road];
  // Just the sign matters, so the heading need not be unit length; one exactly across the road
  // counts as towards the `to` end.
  const bool towards_to_end = glm::dot(tangent_at(ra, a.along), heading) >= 0.0f;

  std::vector<Vec3> out{a.position};
  auto finish = [&](std::vector<Vec3> pts) {
    out.insert(out.end(), pts.begin(), pts.end());
    out.push_back(b.position);
    out.push_back(to);
    return out;
  };
  // Straight on along this road.
  if (a.road == b.road && (towards_to_end ? b.along >= a.along : b.along <= a.along))
    return finish(between(ra, a.along, b.along));

  // Dijkstra over (junction, road arrived by). State i*R + r.
  const int n_nodes = static_cast<int>(roads.nodes().size());
  const int n_roads = static_cast<int>(all.size());
  std::vector<std::vector<int>> at_node(n_nodes);
  for (int r = 0; r < n_roads; ++r) {
    at_node[all[r].from].push_back(r);
    if (all[r].to != all[r].from) at_node[all[r].to].push_back(r);
  }
  const float inf = std::numeric_limits<float>::infinity();
  // With 4 roads, junction 2 reached by road 3 is state 2 * 4 + 3 = 11, and 11 / 4 and 11 % 4 give
  // the two back.
  std::vector<float> cost(static_cast<std::size_t>(n_nodes) * n_roads, inf);
  std::vector<int> prev(cost.size(), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int first = towards_to_end ? ra.to : ra.from;
  const int start = first * n_roads + a.road;
  // Only the rest of the first road is charged: at 30 m along a 100 m road that is 70 m forwards
  // or 30 m backwards.
  cost[start] = towards_to_end ? ra.length() - a.along : a.along;
  open.push({cost[start], start});
  float best = inf;
  int best_state = -1;
  while (!open.empty()) {
    const auto [c, s] = open.top();
    open.pop();
    // Drops entries overtaken by a cheaper one, and those that cannot beat the best total, as
    // costs only grow along a path.
    if (c > cost[s] || c >= best) continue;
    const int node = s / n_roads, via = s % n_roads;
    const bool dead_end = at_node[node].size() == 1;
    // Onto the target road and along it to the target.
    if ((rb.from == node || rb.to == node) && (b.road != via || dead_end)) {
      // The target lies part way along a road, so it is no state of its own. At 20 m along an 80 m
      // road, it adds 20 m from the `from` end or 60 m from the other.
      const float rest = rb.from == node ? b.along : rb.length() - b.along;
      if (c + rest < best) {
        best = c + rest;
        best_state = s;
      }
    }
    for (int r : at_node[node]) {
      if (r == via && !dead_end) continue;
      const int next = all[r].from == node ? all[r].to : all[r].from;
      const int ns = next * n_roads + r;
      const float nc = c + all[r].length();
      if (nc < cost[ns]) {
        cost[ns] = nc;
        prev[ns] = s;
        open.push({nc, ns});
      }
    }
  }
  if (best_state < 0) return {};

  std::vector<int> chain;
  // The start state keeps prev = -1, which ends this walk.
  for (int s = best_state; s >= 0; s = prev[s]) chain.push_back(s);
  std::reverse(chain.begin(), chain.end());
  std::vector<Vec3> pts = between(ra, a.along, towards_to_end ? ra.length() : 0.0f);
  pts.push_back(roads.nodes()[first].position);
  // Starts at 1 because chain[0] is the first road, already covered by the lines above.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const int node_before = chain[i - 1] / n_roads, road = chain[i] % n_roads;
    const RoadNetwork::Road& r = all[road];
    const bool forward = r.from == node_before;
    const auto mid = between(r, forward ? 0.0f : r.length(), forward ? r.length() : 0.0f);
    pts.insert(pts.end(), mid.begin(), mid.end());
    pts.push_back(roads.nodes()[chain[i] / n_roads].position);
  }
  const int last = best_state / n_roads;
  const auto tail = between(rb, rb.from == last ? 0.0f : rb.length(), b.along);
  pts.insert(pts.end(), tail.begin(), tail.end());
  return finish(pts);
}

}  // namespace game
