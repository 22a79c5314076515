#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/Math.h"
#include "game/town/RoadNetwork.h"

namespace game {

// Where everything in the town goes, computed from content/town.json: a grid of blocks
// separated by roads (plus extra, possibly curved roads), sidewalks round every block,
// buildings along the block edges, street furniture, parked vehicles, trees, walking loops for
// civilians and their crossings. Pure data in world metres (x east, z south, y up); the scene
// builder turns it into objects, meshes and colliders. Deterministic for a given seed.
class TownLayout {
 public:
  enum class Side { North, South, East, West };

  struct Building {
    engine::Vec3 centre;  // on the ground
    engine::Vec2 size;    // x by z, metres
    float height;         // metres
    int colour;           // palette index
    int storeys;
  };
  struct Prop {
    std::string kind;  // "tree", "lamp", "bench", "hydrant", "parked_car", "bin_pile"
    engine::Vec3 position;
    float yaw_degrees;
    bool hit_able;  // crashing into it costs health
  };
  struct Slab {  // a flat box: a sidewalk, a yard, a crossing
    engine::Vec3 centre;
    engine::Vec2 size;
    std::string kind;
  };
  // A spot by the road at a block edge, where a destination, its bin and its parking marker go.
  struct KerbSpot {
    engine::Vec3 on_road;    // the lane the truck stops in
    engine::Vec3 sidewalk;   // where the bin stands
    float road_yaw_degrees;  // yaw of a truck driving along the kerb (forward = −Z at 0)
  };

  static TownLayout from_content(const engine::ContentNode& town);

  const RoadNetwork& roads() const { return roads_; }
  const std::vector<Building>& buildings() const { return buildings_; }
  const std::vector<Prop>& props() const { return props_; }
  const std::vector<Slab>& slabs() const { return slabs_; }
  const std::vector<std::vector<engine::Vec3>>& walk_loops() const { return walk_loops_; }
  // Walks back and forth over a road at a zebra crossing: sidewalk to sidewalk.
  const std::vector<std::vector<engine::Vec3>>& crossings() const { return crossings_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  float spacing() const { return spacing_; }
  float road_width() const { return road_width_; }
  float sidewalk_width() const { return sidewalk_; }
  engine::Vec3 junction(int column, int row) const;
  // The block between junction columns i, i+1 and rows j, j+1.
  engine::Vec3 block_centre(int i, int j) const;
  // `t` from 0 to 1 along the block's `side`, measured from its west or north end.
  KerbSpot kerb_spot(int i, int j, Side side, float t) const;
  static Side side_from(const engine::ContentNode& n);
  // Blocks kept free of buildings (yards for the disposal site, a park).
  bool is_reserved(int i, int j) const;
  engine::Vec2 extent_min() const { return min_; }
  engine::Vec2 extent_max() const { return max_; }

 private:
  void lay_block(int i, int j, std::uint32_t& rng);
  RoadNetwork roads_;
  std::vector<Building> buildings_;
  std::vector<Prop> props_;
  std::vector<Slab> slabs_;
  std::vector<std::vector<engine::Vec3>> walk_loops_;
  std::vector<std::vector<engine::Vec3>> crossings_;
  std::vector<std::pair<int, int>> reserved_;
  std::vector<std::pair<int, int>> parks_;
  int columns_ = 0, rows_ = 0;
  float spacing_ = 80, road_width_ = 10, sidewalk_ = 3;
  engine::Vec2 min_{0}, max_{0};
};

}  // namespace game
