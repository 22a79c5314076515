#include "game/scenes/CivilianWalker.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void CivilianWalker::start() {
  anim_ = game_object().get_component<engine::Animator>();
}

void CivilianWalker::update() {
  const auto dt = static_cast<float>(engine::Time::delta());
  if (anim_ && anim_->get_bool("IsDied")) {
    fallen_ = std::min(1.0f, fallen_ + dt * 2.5f);  // the fall takes 0.4 s
    rig.set_fallen(fallen_);
    return;
  }
  if (loop.size() < 2) return;
  engine::Transform& t = transform();
  const engine::Vec3 here = t.position();
  engine::Vec3 target = loop[next_ % loop.size()];
  target.y = here.y;
  engine::Vec3 to = target - here;
  const float dist = glm::length(to);
  const float step = speed * dt;
  if (dist <= step) {
    t.set_position(target);
    next_ = (next_ + 1) % loop.size();
  } else {
    to /= dist;
    t.set_position(here + to * step);
    t.set_rotation(glm::quatLookAtRH(to, engine::kUp));
  }
  phase_ += step / 1.4f;  // one cycle of two steps every 1.4 m
  rig.set_walk(phase_);
}

}  // namespace game
