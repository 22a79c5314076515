/*
 * Builds two showcase scenes out of generated meshes, a small town and a line-up of trucks and
 * people, and poses the town for a given time. The town is a grid of three roads each way around
 * sixteen blocks, filled from one random generator that is passed from block to block. Both
 * builders return an Objects record of what they created, and animate works from that record
 * alone, deriving positions from t instead of adding to the previous frame. Objects left unset in
 * the record are skipped, which ties the builders' names and start positions to animate.
 */
#include "game/models/DemoTown.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lcg.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/models/Palette.h"
#include "game/models/TownModels.h"

namespace game {

using namespace engine;

namespace {

constexpr float kPitch = 60.0f;      // metres between road centre lines
constexpr float kRoadWidth = 10.0f;  // two lanes and their margins
constexpr float kSidewalk = 3.0f;
// Two pitches, so the roads at -60, 0 and 60 leave four blocks per axis, centred at -90, -30, 30
// and 90.
constexpr float kExtent = 120.0f;    // the town spans -kExtent..kExtent on x and z
constexpr float kLaneX = 2.4f;       // the southbound lane of the main street (x = 0)
constexpr float kTruckSpeed = 7.0f;  // m/s in the animation
constexpr float kTruckStartZ = 50.0f;

using Rng = engine::Lcg;

// Returns the new object so that a caller can still adjust it, as the ground does to turn its
// shadow off.
GameObject& static_piece(Scene& scene, const std::string& name, MeshBuilder& mb) {
  GameObject& o = scene.create(name);
  TownModels::add_static(scene, o, mb);
  return o;
}

Mat4 at(const Vec3& p, float yaw_degrees = 0.0f) {
  // The rotation applies first, about the piece's own origin, and the move to p second. With a yaw
  // of 90, local (0, 0, -18) lands at p + (-18, 0, 0), which lets the block builders describe one
  // side and repeat it four times.
  return glm::rotate(glm::translate(Mat4(1.0f), p), glm::radians(yaw_degrees), kUp);
}

void sky_and_sun(Scene& scene, DemoTown::Objects& out) {
  GameObject& env = scene.create("RenderSettings");
  env.add_component<RenderSettings>(TownModels::environment());
  GameObject& sun = scene.create("Sun");
  sun.transform().set_local_rotation(euler_degrees(-52.0f, 35.0f, 0.0f));
  sun.add_component<Light>();
  out.sun = &sun;
}

void building_block(MeshBuilder& mb, const Vec3& c, Rng& rng) {
  static constexpr Color walls[] = {Palette::kWallCream, Palette::kWallTerracotta,
                                    Palette::kWallSky,   Palette::kWallMint,
                                    Palette::kWallRose,  Palette::kWallCream};
  static constexpr Color roofs[] = {Palette::kRoofRed, Palette::kRoofBrown, Palette::kRoofSlate};
  // (60 - 10) / 2 - 3 = 22 m from the block's centre to the inner edge of the pavement.
  const float lot = (kPitch - kRoadWidth) * 0.5f - kSidewalk;  // half the lot side
  for (int side = 0; side < 4; ++side) {
    mb.push(at(c, 90.0f * side));
    for (int i = 0; i < 2; ++i) {
      // The size ranges keep houses apart. With next() between 0 and 1, two houses at x = -5.6 and
      // 5.6, at most 10 m wide, leave 1.2 m between them and reach 10.6 m sideways, while those of
      // the adjoining sides start 10.8 m out. Larger sizes would make the corners intersect.
      const float w = 8.5f + rng.next() * 1.5f, d = 8.0f + rng.next() * 2.0f;
      const int floors = 1 + rng.pick(4);
      // Flat roofs need three floors or more. Lower houses skip the first draw and split evenly
      // between gable and hip; taller ones are flat in 70% of cases and share the rest.
      const auto roof = floors >= 3 && rng.next() < 0.7f ? TownModels::RoofKind::Flat
                        : rng.next() < 0.5f              ? TownModels::RoofKind::Gable
                                                         : TownModels::RoofKind::Hip;
      TownModels::BuildingStyle style{walls[rng.pick(6)], roofs[rng.pick(3)], roof, floors,
                                      static_cast<std::uint32_t>(rng.next() * 1e6f)};
      // Adding half the depth puts each front wall 1.2 m behind the pavement, at -20.8, whatever
      // the depth drawn.
      TownModels::building(mb, {i == 0 ? -5.6f : 5.6f, 0.18f, -lot + 1.2f + d * 0.5f}, {w, d},
                           style);
    }
    // Corner trees and a back-yard tree per side.
    TownModels::tree(mb, {-lot + 3.0f, 0.18f, -lot + 3.0f}, rng.pick(2), 5.5f + rng.next() * 2);
    TownModels::tree(mb, {rng.next() * 6 - 3, 0.18f, -4.0f}, 0, 6.0f + rng.next() * 2);
    // Each push needs its pop, or the next side's transform would stack on this one.
    mb.pop();
  }
}

void park_block(MeshBuilder& mb, const Vec3& c, Rng& rng) {
  const float lot = (kPitch - kRoadWidth) * 0.5f - kSidewalk;
  // A path cross and a pond among trees.
  mb.box(c + Vec3(0, 0.19f, 0), {2.5f, 0.02f, lot * 2}, Palette::kSidewalk, false);
  mb.box(c + Vec3(0, 0.19f, 0), {lot * 2, 0.02f, 2.5f}, Palette::kSidewalk, false);
  mb.cylinder(c + Vec3(9.0f, 0.2f, 9.0f), 5.0f, 0.04f, 10, MeshBuilder::Axis::Y, Palette::kGlass,
              Palette::kGlass, MeshBuilder::Ends::Top);
  // These are 26 attempts, not 26 trees: a point on a path or the pond is dropped without a
  // replacement.
  for (int i = 0; i < 26; ++i) {
    const Vec3 p = c + Vec3(rng.next() * lot * 2 - lot, 0.18f, rng.next() * lot * 2 - lot);
    // The path is 1.25 m wide on either side of its centre line, so this keeps trunks another 1.25
    // m clear of it.
    if (std::abs(p.x - c.x) < 2.5f || std::abs(p.z - c.z) < 2.5f) continue;
    // The pond's radius of 5 m plus a 1 m bank. A point at offset (9, 4) is 5 m from the pond's
    // centre and is dropped.
    if (glm::length(Vec2(p.x - c.x - 9.0f, p.z - c.z - 9.0f)) < 6.0f) continue;
    TownModels::tree(mb, p, rng.pick(3), 4.5f + rng.next() * 3.5f);
  }
}

// Street furniture on the pavement ring of a block: trees, lamps, bins with bags.
void pavement_things(MeshBuilder& mb, const Vec3& c, Rng& rng) {
  const float edge = (kPitch - kRoadWidth) * 0.5f - 1.0f;
  for (int side = 0; side < 4; ++side) {
    mb.push(at(c, 90.0f * side));
    // Trees stand at -18, -6, 6 and 18, with a lamp 6 m after each, so the last lamp is at the
    // block's corner.
    for (float x = -18.0f; x <= 18.0f; x += 12.0f) {
      TownModels::tree(mb, {x, 0.15f, -edge}, 0, 4.6f);
      TownModels::street_lamp(mb, {x + 6.0f, 0.15f, -edge + 0.3f});
    }
    if (rng.next() < 0.6f) {
      const float x = rng.next() * 20.0f - 10.0f;
      const Color bins[] = {Palette::kBinGreen, Palette::kBinBlue, Palette::kBinGrey};
      TownModels::bin(mb, {x, 0.15f, -edge + 0.6f}, bins[rng.pick(3)]);
      TownModels::bin(mb, {x + 0.8f, 0.15f, -edge + 0.6f}, bins[rng.pick(3)]);
      TownModels::garbage_bag(mb, {x + 1.7f, 0.15f, -edge + 0.4f}, Palette::kBagBlack, 1.0f);
      TownModels::garbage_bag(mb, {x + 2.3f, 0.15f, -edge + 0.8f}, Palette::kBagBlue, 0.85f);
    }
    mb.pop();
  }
}

void streets(Scene& scene) {
  // A segment covers the 50 m between two crossings; the 10 m gaps are left for the junction
  // pieces.
  const float half_seg = (kPitch - kRoadWidth) * 0.5f;
  for (int axis = 0; axis < 2; ++axis)
    for (float line = -kPitch; line <= kPitch; line += kPitch) {
      // One mesh per road line, so its four segments become a single object.
      MeshBuilder mb;
      for (float mid = -kExtent + kPitch * 0.5f; mid < kExtent; mid += kPitch) {
        // Axis 0 holds the roads along z, axis 1 those along x, which reuse the same piece turned
        // by 90 degrees.
        mb.push(at(axis == 0 ? Vec3(line, 0, mid) : Vec3(mid, 0, line), axis == 0 ? 0.0f : 90.0f));
        TownModels::road(mb, {0, 0, 0}, half_seg * 2.0f, kRoadWidth, true);
        mb.pop();
      }
      static_piece(scene, "Road" + std::to_string(axis) + "_" + std::to_string(int(line)), mb);
    }
  MeshBuilder junctions;
  for (float x = -kPitch; x <= kPitch; x += kPitch)
    for (float z = -kPitch; z <= kPitch; z += kPitch)
      TownModels::junction(junctions, {x, 0, z}, kRoadWidth);
  // The roads at the edge of the town end in a strip of asphalt to the grass.
  for (float l = -kPitch; l <= kPitch; l += kPitch)
    for (int end = -1; end <= 1; end += 2) {
      // The outermost segments end at 115 m, so a 5 m strip centred on 117.5 closes the gap to
      // 120. The small height keeps it clear of the ground plane at 0.
      junctions.quad_xz({l, 0.02f, end * (kExtent - 2.5f)}, {kRoadWidth, 5.0f}, Palette::kAsphalt);
      junctions.quad_xz({end * (kExtent - 2.5f), 0.02f, l}, {5.0f, kRoadWidth}, Palette::kAsphalt);
    }
  static_piece(scene, "Junctions", junctions);
}

}  // namespace

// Reads trucks[0] for the moving truck and trucks[1] for the parked one, so the span must hold at
// least two looks; further ones are ignored.
DemoTown::Objects DemoTown::build_town(Scene& scene, std::span<const TruckLook> trucks) {
  Objects out;
  sky_and_sun(scene, out);
  {
    MeshBuilder mb;
    TownModels::ground(mb, {0, 0, 0}, 900.0f, Palette::kGrass);
    static_piece(scene, "Ground", mb).get_component<MeshRenderer>()->set_cast_shadows(false);
  }
  streets(scene);
  // Shared by all blocks in loop order: one more draw in a block changes everything generated
  // after it.
  Rng rng{2024u};
  const float block = kPitch - kRoadWidth;
  for (int ix = 0; ix < 4; ++ix)
    for (int iz = 0; iz < 4; ++iz) {
      const Vec3 c{-90.0f + ix * kPitch, 0.0f, -90.0f + iz * kPitch};
      MeshBuilder mb;
      // Centre (90, -90). This block takes no random draws and gets no street furniture.
      if (ix == 3 && iz == 0) {  // the disposal site takes a whole block at the town's edge
        TownModels::block_ground(mb, c, {block, block}, kSidewalk);
        TownModels::disposal_site(mb, c + Vec3(0, 0.18f, 0));
      } else {
        TownModels::block_ground(mb, c, {block, block}, kSidewalk);
        if (ix == 1 && iz == 1)
          park_block(mb, c, rng);
        else
          building_block(mb, c, rng);
        pavement_things(mb, c, rng);
      }
      static_piece(scene, "Block" + std::to_string(ix) + std::to_string(iz), mb);
    }

  out.truck = TruckModel::build(scene, trucks[0], nullptr, "PlayerTruck");
  out.truck.root->set_tag("Player");
  out.parked_trucks.push_back(TruckModel::build(scene, trucks[1], nullptr, "Parked"));
  // In the opposite lane, turned to face against the moving truck's direction.
  out.parked_trucks.back().root->transform().set_local_position({-kLaneX - 0.4f, 0, -18.0f});
  out.parked_trucks.back().root->transform().set_local_rotation(euler_degrees(0, 180, 0));

  for (int i = 0; i < 4; ++i) {
    out.civilians.push_back(
        CivilianModel::build(scene, i, nullptr, "Civilian" + std::to_string(i)));
    const float side = i % 2 ? -1.0f : 1.0f;
    // Even indices stand on the +x pavement and odd ones on the -x pavement, 1.5 m beyond the
    // road's edge, at z = 30, 16, 2 and -12. animate repeats this z formula, so change both
    // together.
    out.civilians.back().root->transform().set_local_position(
        {side * (kRoadWidth * 0.5f + 1.5f), 0.15f, 30.0f - i * 14.0f});
    out.civilians.back().root->transform().set_local_rotation(
        euler_degrees(0, i % 2 ? 180.0f : 0.0f, 0));
  }

  // The parking marker: a textured, unlit, see-through square ahead of the truck.
  out.marker = std::make_shared<Material>("ParkingMarker", Palette::kParkingMarker);
  out.marker->set_texture("marker_stripes");
  out.marker->set_unlit(true);
  out.marker->set_transparent(true);
  // Two repeats along v, the direction in which animate scrolls the stripes.
  out.marker->set_texture_scale(Material::kMainTex, {1.0f, 2.0f});
  MeshBuilder marker;
  marker.quad_xz({0, 0.06f, 0}, {3.6f, 9.0f}, Color::white());
  GameObject& m = scene.create("ParkingMarker");
  // In the truck's own lane: starting at z = 50 with 7 m/s, the truck gets there after about 5.1
  // s.
  m.transform().set_local_position({kLaneX, 0, 14.0f});
  auto& mr = m.add_component<MeshRenderer>(marker.build_shared(), out.marker);
  mr.set_cast_shadows(false);
  out.marker_object = &m;

  GameObject& cam = scene.create("ChaseCamera");
  cam.add_component<Camera>(55.0f, 0.3f, 600.0f);
  out.camera = &cam;
  // Places the truck and the camera, which have no position of their own until now, so both must
  // already be in the record.
  animate(out, 0.0f);
  return out;
}

// Leaves the record's truck and marker unset and names its people "Person", so animate has nothing
// to move here.
DemoTown::Objects DemoTown::build_lineup(Scene& scene, std::span<const TruckLook> trucks) {
  Objects out;
  sky_and_sun(scene, out);
  MeshBuilder ground;
  TownModels::ground(ground, {0, 0, 0}, 400.0f, Palette::kGrass);
  static_piece(scene, "Ground", ground).get_component<MeshRenderer>()->set_cast_shadows(false);
  MeshBuilder yard;
  TownModels::road(yard, {0, 0, 0}, 30.0f, 14.0f, false);
  TownModels::sidewalk(yard, {0, 0, -10.0f}, {30.0f, 5.0f});
  TownModels::building(
      yard, {-6.0f, 0.15f, -19.0f}, {10.0f, 9.0f},
      {Palette::kWallTerracotta, Palette::kRoofRed, TownModels::RoofKind::Gable, 2, 3u});
  TownModels::building(yard, {6.0f, 0.15f, -19.0f}, {10.0f, 9.0f},
                       {Palette::kWallSky, Palette::kRoofSlate, TownModels::RoofKind::Hip, 2, 4u});
  TownModels::tree(yard, {-13.0f, 0.15f, -10.0f}, 0, 6.0f);
  TownModels::tree(yard, {13.0f, 0.15f, -10.0f}, 1, 6.5f);
  TownModels::tree(yard, {0.0f, 0.15f, -11.0f}, 2, 1.6f);
  TownModels::bin(yard, {-3.0f, 0.15f, -8.5f}, Palette::kBinGreen);
  TownModels::bin(yard, {-2.2f, 0.15f, -8.5f}, Palette::kBinBlue);
  TownModels::garbage_bag(yard, {-1.2f, 0.15f, -8.4f}, Palette::kBagBlack, 1.0f);
  TownModels::garbage_bag(yard, {-0.5f, 0.15f, -8.7f}, Palette::kBagBlue, 0.8f);
  TownModels::street_lamp(yard, {4.0f, 0.15f, -8.2f});
  static_piece(scene, "Yard", yard);

  for (std::size_t i = 0; i < trucks.size(); ++i) {
    TruckRig rig = TruckModel::build(scene, trucks[i], nullptr, "Truck" + std::to_string(i));
    // Three trucks stand at x = -7, 0 and 7; more would extend the row to the right only.
    rig.root->transform().set_local_position({-7.0f + static_cast<float>(i) * 7.0f, 0, 0});
    rig.root->transform().set_local_rotation(euler_degrees(0, -28.0f, 0));
    rig.set_steering(18.0f);
    rig.set_arm(i == 1 ? 0.6f : 0.0f);
    out.parked_trucks.push_back(rig);
  }
  for (int i = 0; i < 3; ++i) {
    CivilianRig c = CivilianModel::build(scene, i * 2 + 1, nullptr, "Person" + std::to_string(i));
    c.root->transform().set_local_position({-4.0f + i * 3.5f, 0.0f, 7.0f});
    // The first person stands, the second is in mid-stride and the third lies on the ground.
    if (i == 1) c.set_walk(0.2f);
    if (i == 2) c.set_fallen(1.0f);
    out.civilians.push_back(c);
  }
  GameObject& cam = scene.create("Camera");
  cam.add_component<Camera>(45.0f, 0.3f, 400.0f);
  cam.transform().set_local_position({7.0f, 8.5f, 23.0f});
  // The position has to be set first, since the view direction is worked out from it.
  cam.transform().look_at({0.0f, 1.0f, 1.0f});
  out.camera = &cam;
  return out;
}

void DemoTown::animate(const Objects& o, float t) {
  if (o.truck.root) {
    // At t = 2 the truck is at z = 36. Nothing limits t: after about 24 s the truck passes the
    // town's edge at -120.
    const float z = kTruckStartZ - kTruckSpeed * t;
    o.truck.root->transform().set_local_position({kLaneX, 0, z});
    o.truck.root->transform().set_local_rotation(identity_quat());
    // The same distance as the truck has moved, so that the wheels roll without slipping.
    o.truck.set_rolled_distance(kTruckSpeed * t);
    o.truck.set_steering(std::sin(t * 0.8f) * 6.0f);
    if (o.camera) {
      const Vec3 p{kLaneX, 0, z};
      // Behind the truck and above it, aimed at a point 6 m ahead; at t = 2 the camera is at z =
      // 47.5 and looks towards z = 30.
      o.camera->transform().set_local_position(p + Vec3(-1.8f, 5.2f, 11.5f));
      o.camera->transform().look_at(p + Vec3(0, 1.2f, -6.0f));
    }
  }
  for (std::size_t i = 0; i < o.civilians.size(); ++i) {
    const CivilianRig& c = o.civilians[i];
    // rfind with position 0 tests for a prefix, so people under other names keep the pose they
    // were built with.
    if (!c.root || c.root->name().rfind("Civilian", 0) != 0) continue;
    // Must agree with the yaw set in build_town, or people would walk backwards.
    const float dir = i % 2 ? 1.0f : -1.0f;
    Vec3 p = c.root->transform().local_position();
    // Starts from the build position each time, so t may jump or run back. Person 1 at t = 2 is at
    // 16 + 2.6 = 18.6.
    p.z = 30.0f - static_cast<float>(i) * 14.0f + dir * 1.3f * t;
    c.root->transform().set_local_position(p);
    // 0.9 cycles a second at 1.3 m/s gives steps of about 0.72 m, and the offset per person keeps
    // them out of step.
    c.set_walk(t * 0.9f + static_cast<float>(i) * 0.3f);
  }
  if (o.marker) o.marker->set_texture_offset({0.0f, -t * 0.6f});
}

}  // namespace game
