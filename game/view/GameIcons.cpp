#include "game/view/GameIcons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/Math.h"
#include "engine/gl/UiRenderer.h"

namespace game {

using engine::Vec2;

namespace {

// Signed distances in tile units (0 to 1 across, y down), negative inside.
float box(Vec2 p, Vec2 centre, Vec2 half, float round = 0.0f) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(round);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float circle(Vec2 p, Vec2 centre, float r) {
  return glm::length(p - centre) - r;
}

// A convex polygon, corners clockwise on screen (y down): the farthest of its edges' lines.
float convex(Vec2 p, std::initializer_list<Vec2> corners) {
  float d = -1e9f;
  const Vec2* c = corners.begin();
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = c[i], b = c[(i + 1) % n];
    const Vec2 e = glm::normalize(b - a);
    const Vec2 outward{e.y, -e.x};
    d = std::max(d, glm::dot(p - a, outward));
  }
  return d;
}

// Grooves across a pedal's face: `count` bars of `width` between y0 and y1.
float grooves(Vec2 p, float x0, float x1, float y0, float y1, int count, float width) {
  float d = 1e9f;
  for (int i = 0; i < count; ++i) {
    const float y = y0 + (y1 - y0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    d = std::min(d, box(p, {(x0 + x1) * 0.5f, y}, {(x1 - x0) * 0.5f, width * 0.5f}));
  }
  return d;
}

float subtract(float a, float b) {
  return std::max(a, -b);
}

}  // namespace

void GameIcons::install(engine::UiRenderer& ui) {
  const float n = static_cast<float>(kSize);
  auto add = [&](const char* id, auto&& distance) {
    ui.add_shape_sprite(id, kSize, [&](float x, float y) { return distance(Vec2(x, y) / n) * n; });
  };
  // The accelerator: a tall narrow pedal with grooves; the brake: a wide low one.
  add("icon/go", [](Vec2 p) {
    return subtract(box(p, {0.5f, 0.5f}, {0.2f, 0.4f}, 0.07f),
                    grooves(p, 0.36f, 0.64f, 0.18f, 0.82f, 5, 0.045f));
  });
  add("icon/brake", [](Vec2 p) {
    return subtract(box(p, {0.5f, 0.5f}, {0.38f, 0.26f}, 0.08f),
                    grooves(p, 0.2f, 0.8f, 0.3f, 0.7f, 3, 0.05f));
  });
  add("icon/left", [](Vec2 p) {
    return convex(p, {{0.22f, 0.5f}, {0.7f, 0.16f}, {0.7f, 0.84f}}) - 0.03f;
  });
  add("icon/right", [](Vec2 p) {
    return convex(p, {{0.78f, 0.5f}, {0.3f, 0.84f}, {0.3f, 0.16f}}) - 0.03f;
  });
  // A horn's bell opening to the right, its mouthpiece, and two waves of sound.
  add("icon/horn", [](Vec2 p) {
    const float bell = convex(p, {{0.14f, 0.43f}, {0.58f, 0.2f}, {0.58f, 0.8f}, {0.14f, 0.57f}});
    const float mouth = box(p, {0.12f, 0.5f}, {0.05f, 0.09f}, 0.02f);
    float waves = 1e9f;
    for (float r : {0.2f, 0.33f}) {
      const float ring = std::abs(circle(p, {0.5f, 0.5f}, r)) - 0.03f;
      // Only the arc to the right of the bell, within 45 degrees of the axis.
      const Vec2 d = p - Vec2(0.5f, 0.5f);
      const float cone = std::abs(d.y) - d.x * 0.9f;
      waves = std::min(waves, std::max({ring, cone, 0.6f - p.x}));
    }
    return std::min({bell, mouth, waves});
  });
  add("icon/pause", [](Vec2 p) {
    return std::min(box(p, {0.36f, 0.5f}, {0.09f, 0.32f}, 0.03f),
                    box(p, {0.64f, 0.5f}, {0.09f, 0.32f}, 0.03f));
  });
  add("icon/lock", [](Vec2 p) {
    const float body = box(p, {0.5f, 0.64f}, {0.27f, 0.22f}, 0.05f);
    const float arc = std::abs(circle(p, {0.5f, 0.42f}, 0.17f)) - 0.055f;
    const float shackle = std::max(arc, p.y - 0.45f);
    const float keyhole =
        std::min(circle(p, {0.5f, 0.6f}, 0.06f), box(p, {0.5f, 0.7f}, {0.025f, 0.08f}));
    return subtract(std::min(body, shackle), keyhole);
  });
  add("icon/star", [](Vec2 p) {
    // Five points at radius 0.46 and five notches at 0.19, as the union of the five triangles
    // from the centre to each point's two neighbouring notches.
    const Vec2 c{0.5f, 0.53f};
    float d = 1e9f;
    for (int k = 0; k < 5; ++k) {
      const float a = -1.5707963f + static_cast<float>(k) * 1.2566371f;
      const Vec2 tip = c + 0.46f * Vec2(std::cos(a), std::sin(a));
      const Vec2 left = c + 0.19f * Vec2(std::cos(a - 0.6283185f), std::sin(a - 0.6283185f));
      const Vec2 right = c + 0.19f * Vec2(std::cos(a + 0.6283185f), std::sin(a + 0.6283185f));
      d = std::min(d, convex(p, {c, left, tip, right}));
    }
    return d;
  });
}

}  // namespace game
