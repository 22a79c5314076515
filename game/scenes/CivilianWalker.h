#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/CivilianModel.h"

namespace engine {
class Animator;
}

namespace game {

// Walks a civilian round its loop of sidewalk points at a stroll, swinging its limbs, until its
// animator's "IsDied" is set: then it stops and falls over. Moves in scaled time.
class CivilianWalker : public engine::Behaviour {
 public:
  std::vector<engine::Vec3> loop;
  float speed = 1.3f;  // m/s
  engine::CivilianRig rig;

  void start() override;
  void update() override;

 private:
  engine::Animator* anim_ = nullptr;
  std::size_t next_ = 1;
  float phase_ = 0.0f;   // walk cycles
  float fallen_ = 0.0f;  // 0..1
};

}  // namespace game
