#include "game/models/TownModels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lcg.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/models/Palette.h"

namespace game {

using namespace engine;

namespace {

// The same seed always gives the same town.
using engine::Lcg;

Mat4 turn_y(float degrees) {
  return glm::rotate(Mat4(1.0f), glm::radians(degrees), kUp);
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

constexpr float kFloorHeight = 3.0f;  // metres per storey
constexpr float kPlinth = 0.5f;

// The windows' measures (metres): a frame just off the wall with its pane inside, centred
// `kWindowCentre` above each storey's floor, and a sill below standing out of the wall.
constexpr float kWindowCentre = 1.55f;
constexpr Vec2 kFrameHalf{0.675f, 0.825f};
constexpr Vec2 kPaneHalf{0.55f, 0.68f};
constexpr float kFrameOffset = 0.02f, kPaneOffset = 0.04f;
constexpr float kSillHalfWidth = 0.8f, kSillBottom = -0.96f, kSillTop = -0.84f, kSillDepth = 0.23f;
// Storeys whose panes one window-grid face can carry (two bits each in a byte).
constexpr int kStoreysPerFace = 4;

// A broadleaf crown: a ball with a smaller tuft half sunk into it. What of each lies inside the
// other is never seen, so it is not built.
void crown(MeshBuilder& mb, const Vec3& centre, float radius, const Vec3& tuft_centre,
           float tuft_radius) {
  auto ball = [&](MeshBuilder& to) { to.ball(centre, radius, 7, 5, Palette::kLeaves); };
  auto tuft = [&](MeshBuilder& to) {
    to.ball(tuft_centre, tuft_radius, 6, 4, Palette::kLeavesLight);
  };
  MeshBuilder ball_solid = mb.placed_like(), tuft_solid = mb.placed_like();
  ball(ball_solid);
  tuft(tuft_solid);
  mb.hide_inside(tuft_solid.mesh());
  ball(mb);
  mb.show_all();
  mb.hide_inside(ball_solid.mesh());
  tuft(mb);
  mb.show_all();
}

// One wall, built as if it faced +z at distance `half_depth` from the centre and ran `length`
// along x: a column of windows every `pitch` metres painted by the lit shader on the wall's
// own face (see engine::WindowGrid), a plain strip above the top storey, and at the front the
// door in place of the middle ground-floor window.
void wall(MeshBuilder& mb, float length, float half_depth, int floors, bool door,
          const Color& color, Lcg& rng) {
  const int count = std::max(1, static_cast<int>((length - 1.2f) / 2.7f));
  const float pitch = length / count;
  // Each window's pane, drawn in the order the windows have always been given theirs.
  std::vector<int> panes(static_cast<std::size_t>(floors * count), 0);
  for (int f = 0; f < floors; ++f)
    for (int i = 0; i < count; ++i) {
      if (door && f == 0 && i == count / 2) continue;
      const float glint = rng.next();
      panes[static_cast<std::size_t>(f * count + i)] = glint > 0.85f ? 2 : glint > 0.45f ? 1 : 0;
    }
  const float z = half_depth, top = kPlinth + floors * kFloorHeight;
  for (int i = 0; i < count; ++i) {
    const float x0 = -length * 0.5f + pitch * i, x1 = x0 + pitch, xc = (x0 + x1) * 0.5f;
    const bool door_column = door && i == count / 2;
    int from = 0;
    if (door_column) {
      mb.quad({x0, kPlinth, z}, {x1, kPlinth, z}, {x1, kPlinth + kFloorHeight, z},
              {x0, kPlinth + kFloorHeight, z}, color);
      from = 1;
    }
    for (int f0 = from, f1 = 0; f0 < floors; f0 = f1) {
      f1 = std::min(floors, (f0 / kStoreysPerFace + 1) * kStoreysPerFace);
      int code = 0;
      for (int f = f0; f < f1; ++f)
        code |= panes[static_cast<std::size_t>(f * count + i)] << (2 * (f % kStoreysPerFace));
      Color c = color;
      c.a = static_cast<float>(code) / 255.0f;
      const float y0 = kPlinth + f0 * kFloorHeight, y1 = kPlinth + f1 * kFloorHeight;
      mb.surface_quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, c,
                      {x0 - xc, y0 - kPlinth}, {x1 - xc, y1 - kPlinth}, Surface::WindowGrid);
    }
    if (door_column) {
      // The frame and the door stand out of the wall from inside it, on (or in) the plinth, and
      // the canopy's back is flat against the wall: those faces are never seen.
      constexpr unsigned kFront = MeshBuilder::kAllFaces & ~MeshBuilder::kNegZ;
      mb.box({xc, kPlinth + 1.1f, z + 0.02f}, {1.5f, 2.3f, 0.16f}, Palette::kFrame,
             kFront & ~MeshBuilder::kNegY);
      mb.box({xc, kPlinth + 1.05f, z + 0.06f}, {1.2f, 2.1f, 0.16f}, Palette::kDoor,
             kFront & ~MeshBuilder::kNegY);
      mb.box({xc, kPlinth + 2.5f, z + 0.5f}, {2.2f, 0.12f, 1.0f}, Palette::kRoofSlate, kFront);
    }
  }
  const float h = length * 0.5f, wall_top = top + 0.3f;
  mb.quad({-h, top, z}, {h, top, z}, {h, wall_top, z}, {-h, wall_top, z}, color);
}

}  // namespace

void TownModels::building(MeshBuilder& mb, const Vec3& base, const Vec2& footprint,
                          const BuildingStyle& style) {
  Lcg rng{style.seed * 2654435761u + 17u};
  const float w = footprint.x, d = footprint.y;
  const float wall_h = kPlinth + style.floors * kFloorHeight + 0.3f;
  mb.push(glm::translate(Mat4(1.0f), base));
  mb.box({0, kPlinth * 0.5f, 0}, {w + 0.2f, kPlinth, d + 0.2f}, style.wall * 0.72f, false);
  // The walls' top needs no face of its own: every roof closes it (a pitched roof's underside
  // and gables, a flat roof's covering and parapets).
  // A band between storeys breaks a tall wall into floors the eye can count.
  for (int f = 1; f < style.floors; ++f)
    mb.box({0, kPlinth + f * kFloorHeight + 0.05f, 0}, {w + 0.12f, 0.18f, d + 0.12f},
           mix(style.wall, Palette::kFrame, 0.5f), false);
  for (int k = 0; k < 4; ++k) {
    mb.push(turn_y(90.0f * k));
    const bool along_x = (k % 2) == 0;
    wall(mb, along_x ? w : d, (along_x ? d : w) * 0.5f, style.floors, k == 2, style.wall, rng);
    mb.pop();
  }
  const Vec3 top{0, wall_h, 0};
  switch (style.roof_kind) {
    case RoofKind::Gable: {
      const bool ridge_x = w >= d;
      const float span = ridge_x ? d : w;
      if (!ridge_x) mb.push(turn_y(90.0f));
      mb.gable_roof(top, {ridge_x ? w : d, span * 0.38f, span}, 0.45f, style.roof, style.wall);
      if (!ridge_x) mb.pop();
      mb.box({w * 0.22f, wall_h + span * 0.25f, 0}, {0.6f, span * 0.35f, 0.6f},
             Palette::kRoofBrown * 0.9f, false);
      break;
    }
    case RoofKind::Hip:
      mb.hip_roof(top, {w, std::min(w, d) * 0.32f, d}, 0.4f, style.roof);
      break;
    case RoofKind::Flat: {
      // The covering's underside lies on the walls. Its edges, against the parapets' inner
      // faces, show through the parapets' open undersides from far below: they stay.
      mb.box({0, wall_h + 0.02f, 0}, {w - 0.3f, 0.04f, d - 0.3f}, Palette::kRoofFlat, false);
      const Color parapet = mix(style.wall, Palette::kFrame, 0.3f);
      mb.box({0, wall_h + 0.3f, d * 0.5f}, {w + 0.1f, 0.6f, 0.3f}, parapet, false);
      mb.box({0, wall_h + 0.3f, -d * 0.5f}, {w + 0.1f, 0.6f, 0.3f}, parapet, false);
      mb.box({w * 0.5f, wall_h + 0.3f, 0}, {0.3f, 0.6f, d}, parapet, false);
      mb.box({-w * 0.5f, wall_h + 0.3f, 0}, {0.3f, 0.6f, d}, parapet, false);
      mb.box({w * 0.15f, wall_h + 0.8f, d * 0.1f}, {2.2f, 1.6f, 2.6f}, Palette::kWallGrey, false);
      mb.box({-w * 0.25f, wall_h + 0.45f, -d * 0.15f}, {1.4f, 0.9f, 1.0f}, Palette::kMetal, false);
      break;
    }
  }
  mb.pop();
}

MeshRenderer& TownModels::add_static(Scene& scene, GameObject& o, MeshBuilder& mb) {
  auto mesh = mb.build_shared();
  Mesh walls = mesh->split_off(Surface::WindowGrid);
  if (!walls.empty())
    scene.create("Windows", &o)
        .add_component<MeshRenderer>(std::make_shared<Mesh>(std::move(walls)),
                                     Material::window_walls(), true);
  return o.add_component<MeshRenderer>(std::move(mesh), Material::vertex_lit(), true);
}

const std::shared_ptr<Material>& TownModels::ground_material() {
  static const std::shared_ptr<Material> shared = [] {
    auto m = std::make_shared<Material>("Ground");
    m->set_draw_late(true);
    return m;
  }();
  return shared;
}

WindowGrid TownModels::window_grid() {
  WindowGrid g;
  g.storey_height = kFloorHeight;
  g.window_centre = kWindowCentre;
  g.frame_half = kFrameHalf;
  g.pane_half = kPaneHalf;
  g.frame_offset = kFrameOffset;
  g.pane_offset = kPaneOffset;
  g.sill_half_width = kSillHalfWidth;
  g.sill_bottom = kSillBottom;
  g.sill_top = kSillTop;
  g.sill_depth = kSillDepth;
  g.frame = Palette::kFrame;
  g.panes = {Palette::kWindow, Palette::kGlass, Palette::kWindowLit};
  return g;
}

Environment TownModels::environment() {
  Environment e;
  e.window_grid = window_grid();
  return e;
}

void TownModels::road(MeshBuilder& mb, const Vec3& c, float length, float width, bool crosswalks) {
  const float y = c.y + 0.02f, ym = c.y + 0.035f;
  mb.quad_xz({c.x, y, c.z}, {width, length}, Palette::kAsphalt);
  const float edge = width * 0.5f - 0.45f;
  mb.quad_xz({c.x - edge, ym, c.z}, {0.14f, length}, Palette::kMarkingWhite);
  mb.quad_xz({c.x + edge, ym, c.z}, {0.14f, length}, Palette::kMarkingWhite);
  const float keep_clear = crosswalks ? 4.2f : 0.0f;
  const float dash = 3.0f, gap = 3.0f;
  const float usable = length - 2.0f * keep_clear;
  const int dashes = std::max(0, static_cast<int>((usable + gap) / (dash + gap)));
  const float start = c.z - (dashes * (dash + gap) - gap) * 0.5f;
  for (int i = 0; i < dashes; ++i)
    mb.quad_xz({c.x, ym, start + i * (dash + gap) + dash * 0.5f}, {0.16f, dash},
               Palette::kMarkingWhite);
  if (!crosswalks) return;
  for (int end = -1; end <= 1; end += 2) {
    const float zc = c.z + end * (length * 0.5f - 2.1f);
    const int stripes = static_cast<int>((width - 1.2f) / 1.0f);
    const float x0 = c.x - (stripes - 1) * 0.5f;
    for (int s = 0; s < stripes; ++s)
      mb.quad_xz({x0 + s * 1.0f, ym, zc}, {0.55f, 3.0f}, Palette::kMarkingWhite);
    // The stop line sits on the side of the crossing away from the junction.
    mb.quad_xz({c.x, ym, zc - end * 2.0f}, {width - 0.9f, 0.3f}, Palette::kMarkingWhite);
  }
}

void TownModels::junction(MeshBuilder& mb, const Vec3& c, float width) {
  mb.quad_xz({c.x, c.y + 0.02f, c.z}, {width, width}, Palette::kAsphaltDark);
  // The manhole cover's underside lies on the asphalt.
  mb.cylinder({c.x + 1.5f, c.y + 0.03f, c.z - 1.0f}, 0.35f, 0.02f, 8, MeshBuilder::Axis::Y,
              Palette::kDarkMetal, Palette::kDarkMetal, MeshBuilder::Ends::Top);
}

void TownModels::sidewalk(MeshBuilder& mb, const Vec3& c, const Vec2& size) {
  mb.box({c.x, c.y + 0.075f, c.z}, {size.x, 0.15f, size.y}, Palette::kSidewalk, false);
}

void TownModels::block_ground(MeshBuilder& mb, const Vec3& c, const Vec2& size,
                              float sidewalk_width) {
  const float hx = size.x * 0.5f, hz = size.y * 0.5f, k = 0.3f;
  const Vec2 lot = size - Vec2(2.0f * sidewalk_width);
  if (lot.x > 0 && lot.y > 0) {
    // The pavement is a ring round the lot, which stands higher: a slab under the whole block
    // had its top shaded under the lot's wherever the lot was drawn after it.
    const float y = c.y + 0.075f, w = sidewalk_width;
    using MB = MeshBuilder;
    constexpr unsigned kFront = MB::kAllFaces & ~(MB::kNegY | MB::kNegZ);  // inner face: the lot
    constexpr unsigned kBack = MB::kAllFaces & ~(MB::kNegY | MB::kPosZ);
    // The side strips end against the front and back ones, and their inner faces on the lot.
    constexpr unsigned kRight = MB::kPosX | MB::kPosY, kLeft = MB::kNegX | MB::kPosY;
    mb.box({c.x, y, c.z + hz - w * 0.5f}, {size.x, 0.15f, w}, Palette::kSidewalk, kFront);
    mb.box({c.x, y, c.z - hz + w * 0.5f}, {size.x, 0.15f, w}, Palette::kSidewalk, kBack);
    mb.box({c.x + hx - w * 0.5f, y, c.z}, {w, 0.15f, lot.y}, Palette::kSidewalk, kRight);
    mb.box({c.x - hx + w * 0.5f, y, c.z}, {w, 0.15f, lot.y}, Palette::kSidewalk, kLeft);
  } else {
    sidewalk(mb, c, size);
  }
  mb.box({c.x, c.y + 0.08f, c.z + hz - k * 0.5f}, {size.x, 0.16f, k}, Palette::kCurb, false);
  mb.box({c.x, c.y + 0.08f, c.z - hz + k * 0.5f}, {size.x, 0.16f, k}, Palette::kCurb, false);
  // The side curbs end against the inner faces of the front and back ones.
  constexpr unsigned kSides =
      MeshBuilder::kAllFaces & ~(MeshBuilder::kNegY | MeshBuilder::kPosZ | MeshBuilder::kNegZ);
  mb.box({c.x + hx - k * 0.5f, c.y + 0.08f, c.z}, {k, 0.16f, size.y - 2 * k}, Palette::kCurb,
         kSides);
  mb.box({c.x - hx + k * 0.5f, c.y + 0.08f, c.z}, {k, 0.16f, size.y - 2 * k}, Palette::kCurb,
         kSides);
  if (lot.x > 0 && lot.y > 0)
    mb.box({c.x, c.y + 0.09f, c.z}, {lot.x, 0.18f, lot.y}, Palette::kGrass, false);
}

void TownModels::tree(MeshBuilder& mb, const Vec3& b, int variant, float h) {
  switch (variant) {
    case 1:
      // The trunk stands on the ground with its top in the lower cone; that cone's underside
      // looks down from a metre or so, below every camera.
      mb.cylinder(b + Vec3(0, h * 0.12f, 0), h * 0.05f, h * 0.24f, 6, MeshBuilder::Axis::Y,
                  Palette::kTrunk, Palette::kTrunk, MeshBuilder::Ends::None);
      mb.cone(b + Vec3(0, h * 0.2f, 0), h * 0.3f, h * 0.5f, 7, Palette::kPine, false);
      mb.cone(b + Vec3(0, h * 0.45f, 0), h * 0.22f, h * 0.55f, 7, Palette::kPine * 1.1f, true);
      break;
    case 2:
      mb.ball(b + Vec3(0, h * 0.4f, 0), h * 0.5f, 7, 4, Palette::kLeaves * 0.9f,
              {1.0f, 0.75f, 1.0f});
      break;
    default:
      // The trunk stands on the ground with its top inside the crown.
      mb.cylinder(b + Vec3(0, h * 0.25f, 0), h * 0.06f, h * 0.5f, 6, MeshBuilder::Axis::Y,
                  Palette::kTrunk, Palette::kTrunk, MeshBuilder::Ends::None);
      crown(mb, b + Vec3(0, h * 0.62f, 0), h * 0.32f, b + Vec3(h * 0.12f, h * 0.82f, -h * 0.06f),
            h * 0.2f);
      break;
  }
}

void TownModels::street_lamp(MeshBuilder& mb, const Vec3& b) {
  mb.cylinder(b + Vec3(0, 2.3f, 0), 0.08f, 4.6f, 6, MeshBuilder::Axis::Y, Palette::kDarkMetal,
              Palette::kDarkMetal, MeshBuilder::Ends::Top);
  // The arm's near end is inside the pole: its corners are 6.8 cm out along the normal of the
  // nearest of the pole's flats, which are 6.9 cm from the axis.
  mb.box(b + Vec3(0, 4.55f, -0.5f), {0.1f, 0.1f, 1.1f}, Palette::kDarkMetal,
         MeshBuilder::kAllFaces & ~MeshBuilder::kPosZ);
  mb.box(b + Vec3(0, 4.45f, -1.0f), {0.35f, 0.18f, 0.6f}, Palette::kDarkMetal);
  // The lamp's glass: its top is inside the head.
  mb.box(b + Vec3(0, 4.34f, -1.0f), {0.28f, 0.05f, 0.5f}, Palette::kHeadlight,
         MeshBuilder::kAllFaces & ~MeshBuilder::kPosY);
}

void TownModels::bin(MeshBuilder& mb, const Vec3& b, const Color& body) {
  mb.box(b + Vec3(0, 0.52f, 0), {0.6f, 0.9f, 0.72f}, body);
  mb.box(b + Vec3(0, 1.0f, -0.02f), {0.66f, 0.08f, 0.8f}, body * 0.75f);
  mb.box(b + Vec3(0, 0.92f, 0.4f), {0.5f, 0.06f, 0.08f}, Palette::kDarkMetal);
  mb.cylinder(b + Vec3(-0.3f, 0.1f, 0.3f), 0.1f, 0.06f, 8, MeshBuilder::Axis::X, Palette::kTyre,
              Palette::kTyre);
  mb.cylinder(b + Vec3(0.3f, 0.1f, 0.3f), 0.1f, 0.06f, 8, MeshBuilder::Axis::X, Palette::kTyre,
              Palette::kTyre);
}

void TownModels::garbage_bag(MeshBuilder& mb, const Vec3& b, const Color& color, float s) {
  mb.ball(b + Vec3(0, 0.3f * s, 0), 0.32f * s, 6, 4, color, {1.0f, 0.95f, 0.9f});
  // The tie's underside is in the bag, or a few millimetres out of it looking down.
  mb.cone(b + Vec3(0, 0.56f * s, 0), 0.1f * s, 0.16f * s, 5, color * 0.8f, false);
}

void TownModels::disposal_site(MeshBuilder& mb, const Vec3& c) {
  const float half = 18.0f;
  mb.box(c + Vec3(0, 0.05f, 0), {half * 2, 0.1f, half * 2}, Palette::kGravel, false);
  // Fence: posts every 3 m and panels between them on every side, with a gate gap at -z for the
  // trucks. A stretch of panels without a gap is one long panel: its joins and ends lie inside
  // the posts, and its underside looks down from 0.3 m, below every camera.
  constexpr float kPost = 3.0f;
  constexpr unsigned kPanel = MeshBuilder::kPosZ | MeshBuilder::kNegZ | MeshBuilder::kPosY;
  for (int side = 0; side < 4; ++side) {
    mb.push(glm::translate(Mat4(1.0f), c) * turn_y(90.0f * side));
    float stretch = 0.0f;  // where the stretch of panels under way began (its first post's x)
    bool open = false;
    for (float x = -half; x < half - 0.1f; x += kPost) {
      const bool gate = side == 2 && std::abs(x + 1.5f) < 6.0f;
      mb.box({x, 1.1f, half}, {0.15f, 2.2f, 0.15f}, Palette::kDarkMetal, false);
      if (!gate && !open) stretch = x;
      const bool last = x + kPost >= half - 0.1f;
      const bool next_gate = side == 2 && std::abs(x + kPost + 1.5f) < 6.0f;
      open = !gate;
      if (open && (last || next_gate)) {
        const float x0 = stretch + 0.05f, x1 = x + 2.95f;
        mb.box({(x0 + x1) * 0.5f, 1.2f, half}, {x1 - x0, 1.8f, 0.06f}, Palette::kFence, kPanel);
        open = false;
      }
    }
    mb.pop();
  }
  mb.box(c + Vec3(-6.5f, 2.5f, -half), {0.25f, 5.0f, 0.25f}, Palette::kWarningStripe, false);
  mb.box(c + Vec3(6.5f, 2.5f, -half), {0.25f, 5.0f, 0.25f}, Palette::kWarningStripe, false);
  mb.box(c + Vec3(0, 4.6f, -half), {13.0f, 0.8f, 0.2f}, Palette::kSignGreen);
  // Waste heaps, overlapping, with bags half buried in them. A heap stands on the gravel, so
  // its base is never seen; what of a heap or a bag lies inside another heap is not built.
  Lcg rng{97u};
  struct Heap {
    Vec3 base;
    float radius;
  };
  std::vector<Heap> heaps;
  for (int i = 0; i < 7; ++i) {
    const Vec3 p = c + Vec3(-12.0f + rng.next() * 9.0f, 0.1f, -2.0f + rng.next() * 16.0f);
    heaps.push_back({p, 2.0f + rng.next() * 2.2f});
  }
  std::vector<MeshBuilder> solids;
  for (const Heap& h : heaps) {
    solids.push_back(mb.placed_like());
    solids.back().cone(h.base, h.radius, h.radius * 0.8f, 7, Palette::kWasteMix, true);
  }
  for (std::size_t i = 0; i < heaps.size(); ++i) {
    for (std::size_t j = 0; j < heaps.size(); ++j)
      if (j != i) mb.hide_inside(solids[j].mesh());
    const Heap& h = heaps[i];
    mb.cone(h.base, h.radius, h.radius * 0.8f, 7, i % 2 ? Palette::kWasteBrown : Palette::kWasteMix,
            false);
    mb.hide_inside(solids[i].mesh());
    Lcg bag_rng{static_cast<std::uint32_t>(i + 5)};
    for (int k = 0; k < 3; ++k) {
      const float a = bag_rng.next() * 6.28f;
      const float r = h.radius;
      garbage_bag(mb, h.base + Vec3(std::cos(a) * r * 0.8f, 0, std::sin(a) * r * 0.8f),
                  k % 2 ? Palette::kBagBlack : Palette::kBagBlue, 1.0f);
    }
    mb.show_all();
  }
  // Tipping ramp with its skip.
  mb.push(glm::translate(Mat4(1.0f), c + Vec3(8.0f, 0.1f, 4.0f)));
  mb.ramp({0, 0, -4.0f}, {5.0f, 1.6f, 6.0f}, Palette::kCurb);
  // The platform at the ramp's top: its ends meet the ramp's back and the skip's front.
  mb.box({0, 0.8f, 2.0f}, {5.0f, 1.6f, 6.0f}, Palette::kCurb,
         MeshBuilder::kPosX | MeshBuilder::kNegX | MeshBuilder::kPosY);
  mb.box({0, 0.8f, 7.0f}, {5.6f, 1.6f, 4.0f}, Palette::kSkipOrange * 0.9f, false);
  mb.box({0, 1.62f, 7.0f}, {5.0f, 0.04f, 3.4f}, Palette::kWasteMix, false);
  // The railing's posts stand on the platform with their tops in the rail.
  for (float x = -2.5f; x <= 2.6f; x += 1.25f)
    mb.box({x, 1.9f, 4.9f}, {0.08f, 0.6f, 0.08f}, Palette::kWarningStripe,
           MeshBuilder::kPosX | MeshBuilder::kNegX | MeshBuilder::kPosZ | MeshBuilder::kNegZ);
  mb.box({0, 2.2f, 4.9f}, {5.1f, 0.08f, 0.08f}, Palette::kWarningStripe);
  mb.pop();
  // Weighbridge office.
  building(mb, c + Vec3(10.0f, 0.1f, -11.0f), {7.0f, 5.0f},
           {Palette::kWallGrey, Palette::kRoofSlate, RoofKind::Flat, 1, 7u});
  mb.box(c + Vec3(2.0f, 0.14f, -12.0f), {4.0f, 0.08f, 9.0f}, Palette::kDarkMetal, false);
}

void TownModels::ground(MeshBuilder& mb, const Vec3& c, float size, const Color& color) {
  mb.quad_xz(c, {size, size}, color);
}

}  // namespace game
