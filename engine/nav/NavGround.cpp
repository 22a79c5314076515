/*
 * Plans routes over a union of axis-aligned rectangles, where a Vec2's y is world z. find_path()
 * moves both ends onto the nearest walkable points and tries the straight line first. Failing
 * that, it runs a shortest-path search through the centres of the rectangles' overlaps, then drops
 * the corners that segment_clear() shows to be unneeded. Areas may overlap freely and are scanned
 * linearly.
 */
#include "engine/nav/NavGround.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Metres; keeps points that sit on a shared edge inside both rectangles despite float sums.
constexpr float kEpsilon = 1e-4f;

bool inside(const NavGround::Area& a, const Vec2& p) {
  return p.x >= a.min.x - kEpsilon && p.x <= a.max.x + kEpsilon && p.y >= a.min.y - kEpsilon &&
         p.y <= a.max.y + kEpsilon;
}

// The parameter range [t0, t1] of a + t (b - a) inside the rectangle (Liang-Barsky clipping).
std::optional<std::pair<float, float>> clip(const NavGround::Area& area, const Vec2& a,
                                            const Vec2& b) {
  float t0 = 0.0f;
  float t1 = 1.0f;
  const Vec2 d = b - a;
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = area.min[axis] - kEpsilon;
    const float hi = area.max[axis] + kEpsilon;
    // Parallel to this axis there is no crossing to compute and dividing would fail, so the start
    // alone decides: outside the band misses, inside leaves the range as it is.
    if (d[axis] == 0.0f) {
      if (a[axis] < lo || a[axis] > hi) return std::nullopt;
      continue;
    }
    float enter = (lo - a[axis]) / d[axis];
    float leave = (hi - a[axis]) / d[axis];
    // Travel in the negative direction meets the high side first, which reverses the two.
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return std::nullopt;
  }
  return std::pair{t0, t1};
}

}  // namespace

// Any two opposite corners will do; the sorted min and max are what clamping and clipping rely on.
void NavGround::add_area(const Vec2& corner_a, const Vec2& corner_b) {
  areas_.push_back({glm::min(corner_a, corner_b), glm::max(corner_a, corner_b)});
}

bool NavGround::contains(const Vec2& p) const {
  return std::any_of(areas_.begin(), areas_.end(), [&](const Area& a) { return inside(a, p); });
}

// With no areas the point comes back unchanged.
Vec2 NavGround::nearest_point(const Vec2& p) const {
  Vec2 best = p;
  float best_d2 = std::numeric_limits<float>::max();
  for (const Area& a : areas_) {
    const Vec2 q = glm::clamp(p, a.min, a.max);
    const Vec2 d = q - p;
    const float d2 = glm::dot(d, d);
    if (d2 < best_d2) {
      best_d2 = d2;
      best = q;
    }
  }
  return best;
}

bool NavGround::segment_clear(const Vec2& a, const Vec2& b) const {
  std::vector<std::pair<float, float>> spans;
  for (const Area& area : areas_)
    if (auto s = clip(area, a, b)) spans.push_back(*s);
  // Sorted by start, the spans can be merged in one pass: [0, 0.6] and [0.5, 1] cover the segment,
  // while [0, 0.4] and [0.5, 1] leave a gap and fail.
  std::sort(spans.begin(), spans.end());
  float covered = 0.0f;
  for (const auto& [t0, t1] : spans) {
    if (t0 > covered + kEpsilon) return false;
    covered = std::max(covered, t1);
  }
  return covered >= 1.0f - kEpsilon;
}

// The path ends at the walkable point nearest to `to`, which may differ from `to` itself. The
// start is listed only when `from` lies off the areas and the walker must first step onto them.
std::optional<std::vector<Vec2>> NavGround::find_path(const Vec2& from, const Vec2& to) const {
  const Vec2 start = nearest_point(from);
  const Vec2 goal = nearest_point(to);
  std::vector<Vec2> lead_in;
  if (glm::distance(start, from) > kEpsilon) lead_in.push_back(start);
  // Moves lead_in out, so it may run only once per call; both uses are return statements.
  auto finish = [&](std::vector<Vec2> corners) {
    lead_in.insert(lead_in.end(), corners.begin(), corners.end());
    return std::optional<std::vector<Vec2>>(std::move(lead_in));
  };
  if (areas_.empty() || segment_clear(start, goal)) return finish({goal});

  // Nodes: the start, the goal, then the centre of each overlap between two rectangles.
  std::vector<Vec2> nodes{start, goal};
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    for (std::size_t j = i + 1; j < areas_.size(); ++j) {
      const Vec2 lo = glm::max(areas_[i].min, areas_[j].min);
      const Vec2 hi = glm::min(areas_[i].max, areas_[j].max);
      // Rectangles that merely touch count as joined. For x ranges 0..4 and 3..8 with y 0..2 in
      // both, lo is (3, 0), hi is (4, 2) and the door is (3.5, 1).
      if (lo.x <= hi.x + kEpsilon && lo.y <= hi.y + kEpsilon) nodes.push_back((lo + hi) * 0.5f);
    }
  }
  // Two nodes in one rectangle see each other: a rectangle is convex.
  const std::size_t n = nodes.size();
  auto linked = [&](std::size_t u, std::size_t v) {
    return std::any_of(areas_.begin(), areas_.end(),
                       [&](const Area& a) { return inside(a, nodes[u]) && inside(a, nodes[v]); });
  };
  std::vector<float> dist(n, std::numeric_limits<float>::max());
  // The value n means no predecessor, and later marks a goal that was not reached.
  std::vector<std::size_t> prev(n, n);
  std::vector<bool> done(n, false);
  dist[0] = 0.0f;
  // Dijkstra's algorithm with a linear scan for the closest open node.
  for (std::size_t round = 0; round < n; ++round) {
    std::size_t u = n;
    for (std::size_t k = 0; k < n; ++k)
      if (!done[k] && dist[k] < std::numeric_limits<float>::max() && (u == n || dist[k] < dist[u]))
        u = k;
    // Either nothing reachable is left, or the goal (node 1) is closest and its distance is final.
    if (u == n || u == 1) break;
    done[u] = true;
    for (std::size_t v = 0; v < n; ++v) {
      if (done[v] || !linked(u, v)) continue;
      const float d = dist[u] + glm::distance(nodes[u], nodes[v]);
      if (d < dist[v]) {
        dist[v] = d;
        prev[v] = u;
      }
    }
  }
  if (prev[1] == n) return std::nullopt;

  std::vector<Vec2> route;
  // Walks back from the goal; node 0, the start, ends the loop and is added afterwards.
  for (std::size_t v = 1; v != 0; v = prev[v]) route.push_back(nodes[v]);
  route.push_back(start);
  std::reverse(route.begin(), route.end());

  // Skip every door that a straight line past it does not need.
  std::vector<Vec2> corners;
  std::size_t at = 0;
  // Tries the farthest point first and steps back until the line is clear. The immediate neighbour
  // is taken untested, since linked nodes share a rectangle, so each pass advances.
  while (at + 1 < route.size()) {
    std::size_t next = route.size() - 1;
    while (next > at + 1 && !segment_clear(route[at], route[next])) --next;
    corners.push_back(route[next]);
    at = next;
  }
  return finish(std::move(corners));
}

}  // namespace engine
