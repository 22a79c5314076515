#include "game/scenes/TownBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/models/Palette.h"
#include "game/models/TownModels.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using game::Palette;
using game::TownModels;

namespace {

constexpr float kCurbHeight = 0.15f;  // metres; the sidewalk's top, as the block model draws it

const TownModels::BuildingStyle kStyles[] = {
    {Palette::kWallCream, Palette::kRoofRed, TownModels::RoofKind::Gable},
    {Palette::kWallTerracotta, Palette::kRoofBrown, TownModels::RoofKind::Hip},
    {Palette::kWallSky, Palette::kRoofSlate, TownModels::RoofKind::Gable},
    {Palette::kWallMint, Palette::kRoofRed, TownModels::RoofKind::Hip},
    {Palette::kWallRose, Palette::kRoofSlate, TownModels::RoofKind::Flat},
    {Palette::kWallGrey, Palette::kRoofFlat, TownModels::RoofKind::Flat},
};

GameObject& drawn(engine::Scene& scene, GameObject& parent, const char* name, MeshBuilder& mb,
                  const Vec3& at, float yaw_degrees = 0.0f) {
  GameObject& o = scene.create(name, &parent);
  o.transform().set_position(at);
  o.transform().set_rotation(engine::euler_degrees(0, yaw_degrees, 0));
  TownModels::add_static(scene, o, mb);
  return o;
}

void solid(GameObject& o, const Vec3& size, const Vec3& centre, bool hit_able,
           std::vector<GameObject*>& hits) {
  o.add_component<engine::BoxCollider>(size, centre);
  if (hit_able) {
    o.set_tag("HitAble");
    hits.push_back(&o);
  }
}

void parked_car(MeshBuilder& mb, int variant) {
  static const engine::Color bodies[] = {engine::hex(0xc0392b), engine::hex(0x2e86c1),
                                         engine::hex(0xf4f6f7), engine::hex(0x27ae60)};
  const engine::Color body = bodies[variant % 4];
  // The body's underside looks down from 0.2 m, below every camera; the cabin's is in the body.
  mb.box({0, 0.55f, 0}, {1.8f, 0.7f, 4.2f}, body, false);
  mb.box({0, 1.15f, 0.2f}, {1.6f, 0.55f, 2.2f}, engine::hex(0x34495e), false);
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.35f, 1.35f})
      mb.cylinder({x, 0.33f, z}, 0.33f, 0.25f, 10, MeshBuilder::Axis::X, engine::hex(0x1c1c1c),
                  engine::hex(0x7f8c8d), MeshBuilder::Ends::Both);
}

}  // namespace

TownBuilder::Result TownBuilder::build(engine::Scene& scene, const TownLayout& town) {
  Result r;
  GameObject& root = scene.create("Town");
  r.root = &root;
  // The sky, fog and light of the default, and the buildings' windows.
  root.add_component<engine::RenderSettings>(TownModels::environment());

  // The ground everything stands on: one big static box whose top is y = 0.
  {
    const Vec2 lo = town.extent_min(), hi = town.extent_max();
    const Vec3 centre{(lo.x + hi.x) / 2, 0, (lo.y + hi.y) / 2};
    const float size = std::max(hi.x - lo.x, hi.y - lo.y) + 400.0f;
    MeshBuilder mb;
    TownModels::ground(mb, {0, -0.02f, 0}, size, Palette::kGrassDark);
    GameObject& g = drawn(scene, root, "Ground", mb, centre);
    g.get_component<engine::MeshRenderer>()->set_material(TownModels::ground_material());
    g.add_component<engine::BoxCollider>(Vec3(size, 2.0f, size), Vec3(0, -1.0f, 0));
  }

  // Roads: a piece per straight stretch of centre line, a square at every junction.
  const float w = town.road_width();
  {
    GameObject& roads = scene.create("Roads", &root);
    for (const auto& node : town.roads().nodes()) {
      MeshBuilder mb;
      TownModels::junction(mb, {0, 0, 0}, w);
      drawn(scene, roads, "Junction", mb, node.position);
    }
    for (const auto& road : town.roads().roads()) {
      for (std::size_t i = 1; i < road.centre.size(); ++i) {
        const Vec3 a = road.centre[i - 1], b = road.centre[i];
        const Vec3 d = b - a;
        float len = glm::length(d);
        // Leave the junction squares at the road's two ends to the junction pieces.
        const float trim_a = i == 1 ? w / 2 : 0.0f;
        const float trim_b = i + 1 == road.centre.size() ? w / 2 : 0.0f;
        len -= trim_a + trim_b;
        if (len <= 0.5f) continue;
        const Vec3 dir = d / glm::length(d);
        const Vec3 mid = a + dir * (trim_a + len / 2);
        MeshBuilder mb;
        TownModels::road(mb, {0, 0, 0}, len + (road.centre.size() > 2 ? w * 0.5f : 0.0f), w,
                         road.centre.size() == 2);
        // The road model runs along z; turn it onto the stretch.
        drawn(scene, roads, "Road", mb, mid, engine::yaw_degrees_of(dir));
      }
    }
  }

  // Blocks: sidewalk ring and lot, buildings, the disposal yard, parks.
  const float inner = town.spacing() - w;
  for (int j = 0; j < town.rows(); ++j) {
    for (int i = 0; i < town.columns(); ++i) {
      GameObject& block =
          scene.create("Block " + std::to_string(i) + "," + std::to_string(j), &root);
      const Vec3 c = town.block_centre(i, j);
      MeshBuilder mb;
      TownModels::block_ground(mb, {0, 0, 0}, {inner, inner}, town.sidewalk_width());
      GameObject& ground = drawn(scene, block, "BlockGround", mb, c);
      // The raised block: a truck driving onto the curb rides up on it.
      ground.add_component<engine::BoxCollider>(Vec3(inner, kCurbHeight * 2, inner), Vec3(0));
    }
  }
  int n = 0;
  for (const auto& b : town.buildings()) {
    // Buildings face the street they stand on: find the nearest block edge.
    const int i = static_cast<int>(b.centre.x / town.spacing());
    const int j = static_cast<int>(b.centre.z / town.spacing());
    const Vec3 c = town.block_centre(i, j);
    const Vec3 rel = b.centre - c;
    float yaw = 0;
    Vec2 footprint = b.size;
    if (std::abs(rel.x) > std::abs(rel.z)) {
      yaw = rel.x < 0 ? 90.0f : -90.0f;
      footprint = {b.size.y, b.size.x};
    } else if (rel.z > 0) {
      yaw = 180.0f;
    }
    TownModels::BuildingStyle style = kStyles[b.colour % 6];
    style.floors = b.storeys;
    style.seed = static_cast<std::uint32_t>(++n * 2654435761u);
    MeshBuilder mb;
    TownModels::building(mb, {0, 0, 0}, footprint, style);
    GameObject& o = drawn(scene, root, "Building", mb, b.centre, yaw);
    solid(o, {footprint.x, b.height, footprint.y}, {0, b.height / 2, 0}, true, r.hit_able);
  }
  for (int j = 0; j < town.rows(); ++j)
    for (int i = 0; i < town.columns(); ++i)
      if (town.is_reserved(i, j)) {
        MeshBuilder mb;
        TownModels::disposal_site(mb, {0, 0, 0});
        drawn(scene, root, "DisposalSite", mb, town.block_centre(i, j) + Vec3(0, kCurbHeight, 0));
      }

  // Street furniture and parked cars: each its own static object with a collider.
  int cars = 0;
  for (const auto& p : town.props()) {
    MeshBuilder mb;
    Vec3 size{0.5f, 1.0f, 0.5f};
    float lift = kCurbHeight;
    if (p.kind == "tree") {
      TownModels::tree(mb, {0, 0, 0}, static_cast<int>(p.position.x + p.position.z) % 2, 5.5f);
      size = {0.6f, 4.0f, 0.6f};
    } else if (p.kind == "lamp") {
      TownModels::street_lamp(mb, {0, 0, 0});
      size = {0.3f, 4.5f, 0.3f};
    } else if (p.kind == "hydrant") {
      mb.cylinder({0, 0.4f, 0}, 0.18f, 0.8f, 8, MeshBuilder::Axis::Y, engine::hex(0xc0392b),
                  engine::hex(0xe74c3c), MeshBuilder::Ends::Top);
      size = {0.4f, 0.8f, 0.4f};
    } else if (p.kind == "bench") {
      // Seat and back look down from half a metre, below every camera.
      mb.box({0, 0.45f, 0}, {1.6f, 0.1f, 0.5f}, Palette::kRoofBrown, false);
      mb.box({0, 0.8f, 0.22f}, {1.6f, 0.5f, 0.08f}, Palette::kRoofBrown, false);
      size = {1.6f, 0.9f, 0.6f};
    } else if (p.kind == "parked_car") {
      parked_car(mb, cars++);
      size = {1.8f, 1.5f, 4.2f};
      lift = 0.0f;
    } else {
      continue;
    }
    GameObject& o = drawn(scene, root, p.kind == "parked_car" ? "ParkedCar" : "StreetFurniture", mb,
                          p.position + Vec3(0, lift, 0), p.yaw_degrees);
    solid(o, size, {0, size.y / 2, 0}, p.hit_able, r.hit_able);
  }
  return r;
}

}  // namespace game
