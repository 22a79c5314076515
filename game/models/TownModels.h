#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The town's static pieces, added into a engine::MeshBuilder so a whole block can become one mesh.
// Positions are the ground point under the piece's centre; sizes are metres; a piece faces -Z
// (its front, where a building's door is) unless the caller turns the builder.
class TownModels {
 public:
  enum class RoofKind { Gable, Hip, Flat };
  struct BuildingStyle {
    engine::Color wall;
    engine::Color roof;
    RoofKind roof_kind = RoofKind::Gable;
    int floors = 2;
    std::uint32_t seed = 1;  // picks the window glints, so neighbours differ
  };

  // A house or block of flats: walls, plinth, framed windows on every side, a door at the
  // front and the roof. `footprint` is width (x) by depth (z). The windows are painted by the
  // lit shader on the walls' faces: a scene that shows buildings draws with environment().
  static void building(engine::MeshBuilder& mb, const engine::Vec3& base,
                       const engine::Vec2& footprint, const BuildingStyle& style);
  // Gives `o` static renderers for what `mb` built: most of it on `o` itself, and the
  // buildings' window walls, when there are any, on a child "Windows" with the material that
  // paints them (a program of its own, so that nothing else pays for it). Returns `o`'s.
  static engine::MeshRenderer& add_static(engine::Scene& scene, engine::GameObject& o,
                                          engine::MeshBuilder& mb);
  // The ground's: vertex-coloured and lit like the rest of the town, drawn after it (the roads,
  // blocks and everything on them cover most of it).
  static const std::shared_ptr<engine::Material>& ground_material();
  // How the buildings' windows look, for the renderer; and the town's environment with them.
  static engine::WindowGrid window_grid();
  static engine::Environment environment();
  // A straight road along z: asphalt, dashed centre line, edge lines; zebra crossings at both
  // ends when `crosswalks`.
  static void road(engine::MeshBuilder& mb, const engine::Vec3& center, float length, float width,
                   bool crosswalks);
  // A square junction of roads `width` wide meeting from all four sides.
  static void junction(engine::MeshBuilder& mb, const engine::Vec3& center, float width);
  // The ground of a block: a raised sidewalk ring with its curb around a grass lot.
  static void block_ground(engine::MeshBuilder& mb, const engine::Vec3& center,
                           const engine::Vec2& size, float sidewalk_width);
  static void sidewalk(engine::MeshBuilder& mb, const engine::Vec3& center,
                       const engine::Vec2& size);
  // variant 0: round broadleaf tree, 1: pine, 2: small bush.
  static void tree(engine::MeshBuilder& mb, const engine::Vec3& base, int variant, float height);
  static void street_lamp(engine::MeshBuilder& mb, const engine::Vec3& base);
  // A wheelie bin, 1.05 m tall, lid towards -z.
  static void bin(engine::MeshBuilder& mb, const engine::Vec3& base, const engine::Color& body);
  static void garbage_bag(engine::MeshBuilder& mb, const engine::Vec3& base,
                          const engine::Color& color, float size);
  // The disposal site, about 36 x 36 m: gravel yard, fence with a gate at -z, waste heaps, a
  // tipping ramp with its container and the weighbridge office.
  static void disposal_site(engine::MeshBuilder& mb, const engine::Vec3& center);
  // Flat ground far around the town.
  static void ground(engine::MeshBuilder& mb, const engine::Vec3& center, float size,
                     const engine::Color& color);
};

}  // namespace game
