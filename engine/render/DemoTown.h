#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CivilianModel.h"
#include "engine/render/Material.h"
#include "engine/render/TruckModel.h"

namespace engine {

class GameObject;
class Scene;

// Engine test scenes built from the town models: what the render demo, the renderer's tests and
// the frame benchmark draw before the game's own scenes exist.
class DemoTown {
 public:
  struct Objects {
    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
    TruckRig truck;
    std::vector<TruckRig> parked_trucks;
    std::vector<CivilianRig> civilians;
    std::shared_ptr<Material> marker;  // the scrolling parking marker
    GameObject* marker_object = nullptr;
  };

  // Four by four blocks of streets (60 m apart), a park, the disposal site, a truck on the
  // main street with a chase camera behind it, people on the pavements, sun and sky.
  static Objects build_town(Scene& scene);
  // The three trucks side by side with people standing, walking and fallen, bins and bags:
  // every model in one picture.
  static Objects build_lineup(Scene& scene);

  // Moves the scene to `seconds` after start: the truck drives down the main street, wheels
  // rolling, the camera chasing; people walk; the marker scrolls.
  static void animate(const Objects& objects, float seconds);
};

}  // namespace engine
