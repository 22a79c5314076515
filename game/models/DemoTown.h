#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/models/CivilianModel.h"
#include "game/models/TruckModel.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// This game's models on their own, outside a mission: a few blocks of town with a truck, and
// the model line-up (every model in one picture), for looking at a model while changing it.
class DemoTown {
 public:
  struct Objects {
    engine::GameObject* camera = nullptr;
    engine::GameObject* sun = nullptr;
    TruckRig truck;
    std::vector<TruckRig> parked_trucks;
    std::vector<CivilianRig> civilians;
    std::shared_ptr<engine::Material> marker;  // the scrolling parking marker
    engine::GameObject* marker_object = nullptr;
  };

  // Four by four blocks of streets (60 m apart), a park, the disposal site, a truck on the
  // main street with a chase camera behind it, people on the pavements, sun and sky. `trucks`
  // are the garage's trucks in garage order (at least two: the first drives, the second parks).
  static Objects build_town(engine::Scene& scene, std::span<const TruckLook> trucks);
  // The garage's trucks side by side with people standing, walking and fallen, bins and bags:
  // every model in one picture.
  static Objects build_lineup(engine::Scene& scene, std::span<const TruckLook> trucks);

  // Moves the scene to `seconds` after start: the truck drives down the main street, wheels
  // rolling, the camera chasing; people walk; the marker scrolls.
  static void animate(const Objects& objects, float seconds);
};

}  // namespace game
