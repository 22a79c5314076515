#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/models/CivilianModel.h"

namespace engine {
class Animator;
}

namespace game {

// Walks a civilian round its loop of sidewalk points at a stroll, swinging its limbs, until its
// animator's "IsDied" is set: then it stops and falls over. Moves in scaled time. A civilian
// does not step into the player's truck: with the truck's body within a stride ahead, it waits.
class CivilianWalker : public engine::Behaviour {
 public:
  std::vector<engine::Vec3> loop;
  float speed = 1.3f;  // m/s
  // At a waypoint (a kerb), wait while the player's truck is nearer than this; 0 never waits.
  // Pedestrians on crossings use it so they do not step out in front of the truck.
  float kerb_wait_m = 0.0f;
  game::CivilianRig rig;

  void start() override;
  void update() override;

 private:
  bool truck_ahead(const engine::Vec3& next) const;
  engine::Animator* anim_ = nullptr;
  engine::Ref<engine::GameObject> truck_;
  double truck_looked_up_ = -1.0;  // scaled seconds
  bool at_kerb_ = true;
  std::size_t next_ = 1;
  float phase_ = 0.0f;   // walk cycles
  float fallen_ = 0.0f;  // 0..1
};

}  // namespace game
