#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The three garbage trucks the player can own, each with its own silhouette.
enum class TruckKind {
  RearLoader,   // cab-over, white body, rear hopper with a lifting tailgate bar
  SideLoader,   // raked cab, grey ribbed body, a robotic grabber arm on the right side
  FrontLoader,  // bonneted cab, yellow body, two long arms over the cab with forks in front
};

// One truck as the garage lists it: its silhouette and its paint (the cab, the body's stripe
// and the arms), the colour content/trucks.json gives it.
struct TruckLook {
  TruckKind kind = TruckKind::RearLoader;
  engine::Color paint;
};

// The objects of one built truck. The root sits on the ground midway along the wheelbase,
// facing -Z; the truck is about 2.5 m wide, 3.4 m tall and 8 m long.
struct TruckRig {
  engine::GameObject* root = nullptr;
  engine::GameObject* chassis = nullptr;
  engine::GameObject* cab = nullptr;
  engine::GameObject* container = nullptr;
  engine::GameObject* arm = nullptr;              // pivot object: set_arm turns it
  std::vector<engine::GameObject*> steer_pivots;  // front wheels' pivots, turned about +Y
  std::vector<engine::GameObject*> wheels;        // every wheel, spun about its axle (X)
  float wheel_radius = 0.52f;                     // metres
  engine::Vec3 arm_axis{1.0f, 0.0f, 0.0f};        // the arm pivot's hinge, local to the container
  float arm_lift_degrees = 90.0f;                 // the arm's swing at set_arm(1)

  // Front wheels turned by `degrees` (positive turns left, about +Y).
  void set_steering(float degrees) const;
  // Spins every wheel as if the truck had rolled `metres` forward since it was built.
  void set_rolled_distance(float metres) const;
  // 0 = arm at rest, 1 = fully lifted.
  void set_arm(float t) const;
};

class TruckModel {
 public:
  // Builds the truck under `parent` (or as a root), every part a dynamic MeshRenderer.
  static TruckRig build(engine::Scene& scene, const TruckLook& look,
                        engine::GameObject* parent = nullptr, std::string_view name = "Truck");
};

}  // namespace game
