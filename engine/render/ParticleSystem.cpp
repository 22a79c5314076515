/*
 * Ages pooled particles and keeps the one list of enabled systems. Emitters fill slots handed out
 * by a pool, late_update ages and moves them by the frame's time step, and alpha and size are
 * derived from age over life on demand. Live particles stay packed at the front of the array, so
 * removal overwrites a slot instead of shifting the rest.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<ParticleSystem*>& registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}
}  // namespace

float Particle::alpha() const {
  const float t = life > 0.0f ? std::clamp(age / life, 0.0f, 1.0f) : 1.0f;
  const float in = fade_in > 0.0f ? std::min(1.0f, t / fade_in) : 1.0f;
  // Fading out starts at birth: with colour alpha 1, fade_in 0.2 and t 0.1 this gives 0.5 * 0.9 =
  // 0.45.
  return color.a * in * (1.0f - t);
}

float Particle::size() const {
  const float t = life > 0.0f ? std::clamp(age / life, 0.0f, 1.0f) : 1.0f;
  return size_start + (size_end - size_start) * t;
}

ParticlePool::ParticlePool(std::size_t capacity) : items_(std::max<std::size_t>(capacity, 1)) {}

Particle& ParticlePool::emit() {
  ++emitted_;
  std::size_t slot = count_;
  if (count_ < items_.size()) {
    ++count_;
  } else {
    // Full: the one closest to its end gives way, so the newest effects always show.
    float most = -1.0f;
    for (std::size_t i = 0; i < count_; ++i) {
      const Particle& p = items_[i];
      const float done = p.life > 0.0f ? p.age / p.life : 1.0f;
      if (done > most) {
        most = done;
        slot = i;
      }
    }
  }
  items_[slot] = Particle{};
  return items_[slot];
}

void ParticlePool::update(float dt) {
  if (dt <= 0.0f) return;
  std::size_t i = 0;
  while (i < count_) {
    Particle& p = items_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // Order does not matter to the drawing (soft, unsorted), so the last one fills the gap.
      items_[i] = items_[count_ - 1];
      --count_;
      // i stays, as the particle moved into this slot has not been aged yet.
      continue;
    }
    p.velocity.y -= p.gravity * dt;
    // The clamp keeps a long step from reversing the motion: drag 4 over 0.5 s gives 0, not -1.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    ++i;
  }
}

ParticleSystem::~ParticleSystem() {
  // Without this the list could keep a dangling pointer.
  on_disable();
}

void ParticleSystem::on_enable() {
  if (listed_) return;
  registry().push_back(this);
  listed_ = true;
}

void ParticleSystem::on_disable() {
  if (!listed_) return;
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  listed_ = false;
}

void ParticleSystem::on_destroy() {
  on_disable();
}

void ParticleSystem::late_update() {
  pool_.update(static_cast<float>(Time::delta()));
}

const std::vector<ParticleSystem*>& ParticleSystem::enabled_systems() {
  return registry();
}

}  // namespace engine
