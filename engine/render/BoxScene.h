#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class GameObject;
class Scene;

// The engine's own test scene, made of nothing but boxes on a plane: what the render demo, the
// renderer's tests and the render benchmark draw. A grid of static boxes of varied heights (to
// be merged by the static batcher and culled by the view), a box that drives round a loop with
// a camera chasing it, a few spinning dynamic boxes, a see-through pane with a scrolling
// texture, sun and sky.
class BoxScene {
 public:
  struct Objects {
    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
    GameObject* mover = nullptr;  // tagged "Player": the shadow map follows it
    std::vector<GameObject*> spinners;
    std::shared_ptr<Material> pane;  // its texture offset scrolls with time
  };

  // `grid` boxes along each side, 12 m apart, on a plane four times as wide.
  static Objects build(Scene& scene, int grid = 24);
  // Moves the scene to `seconds` after start: the mover goes round its loop (once every 40 s),
  // the camera follows it, the spinners turn and the pane's stripes scroll.
  static void animate(const Objects& objects, float seconds);
};

}  // namespace engine
