#include "game/scenes/CivilianWalker.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void CivilianWalker::start() {
  anim_ = game_object().get_component<engine::Animator>();
}

bool CivilianWalker::truck_ahead(const engine::Vec3& next) const {
  engine::GameObject* truck = truck_.get_if();
  if (!truck || !truck->active_in_hierarchy()) return false;
  // In the truck's own frame: 2.5 m wide and 8 m long about its origin, plus a stride around.
  const engine::Vec3 p = truck->transform().inverse_transform_point(next);
  return std::abs(p.x) < 1.25f + 0.9f && std::abs(p.z) < 4.2f + 0.9f;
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
  // The player's truck, looked up again every second (it is chosen when a mission starts).
  if (engine::Time::time() - truck_looked_up_ > 1.0 || truck_looked_up_ < 0) {
    truck_looked_up_ = engine::Time::time();
    truck_ = engine::Engine::current().find_with_tag("Player");
  }
  if (dist > 1e-4f && truck_ahead(here + to / dist * 0.6f)) {
    rig.set_walk(0.0f);
    return;
  }
  if (at_kerb_ && kerb_wait_m > 0.0f) {
    engine::GameObject* truck = truck_.get_if();
    if (truck && truck->active_in_hierarchy() &&
        glm::length(truck->transform().position() - here) < kerb_wait_m) {
      rig.set_walk(0.0f);
      return;
    }
    at_kerb_ = false;
  }
  if (dist <= step) {
    t.set_position(target);
    next_ = (next_ + 1) % loop.size();
    at_kerb_ = true;
  } else {
    to /= dist;
    t.set_position(here + to * step);
    t.set_rotation(glm::quatLookAtRH(to, engine::kUp));
  }
  phase_ += step / 1.4f;  // one cycle of two steps every 1.4 m
  rig.set_walk(phase_);
}

}  // namespace game
