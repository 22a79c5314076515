#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

// One particle: a soft disc facing the camera, or (with a non-zero `axis`) a flat strip lying
// on the ground, as a skid mark does. World space, metres and seconds.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};  // m/s
  // Flat ones: half the strip's length along the ground (its direction and size), m.
  Vec3 axis{0.0f};
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // its alpha fades to nothing over the life
  float age = 0.0f;
  float life = 1.0f;
  float size_start = 0.2f;  // m: half the side at birth
  float size_end = 0.2f;    // m: half the side at the end of its life
  float gravity = 0.0f;     // m/s² downwards; negative rises (warm smoke)
  float drag = 0.0f;        // 1/s: share of the velocity lost per second
  // Share of the life spent appearing: smoke swells in, sparks are there at once.
  float fade_in = 0.0f;
  bool flat() const { return axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f; }
  // Its alpha now, from the colour's, fading in then out.
  float alpha() const;
  // Half its side now, m.
  float size() const;
};

// A fixed pool of particles: its room is taken once, so emitting and ageing allocate nothing.
// When full, a new particle takes the place of the one nearest its end.
class ParticlePool {
 public:
  explicit ParticlePool(std::size_t capacity);

  // A fresh particle to fill in; never null. It starts at age 0.
  Particle& emit();
  // Ages every particle by `dt` seconds, moves it and lets those past their life go.
  void update(float dt);
  void clear() { count_ = 0; }

  std::size_t capacity() const { return items_.size(); }
  std::size_t live() const { return count_; }
  const Particle* begin() const { return items_.data(); }
  const Particle* end() const { return items_.data() + count_; }
  // Particles emitted since creation (those that took an old one's place included).
  std::uint64_t emitted() const { return emitted_; }

 private:
  std::vector<Particle> items_;
  std::size_t count_ = 0;
  std::uint64_t emitted_ = 0;
};

// A scene's particle effect: a pool aged in game time (it holds still while the game is
// frozen) and drawn by the renderer with every other system's particles in one batched draw.
// Emitters (game behaviours) fill it through pool().
class ParticleSystem : public Behaviour {
 public:
  explicit ParticleSystem(std::size_t capacity = 128) : pool_(capacity) {}
  ~ParticleSystem() override;

  ParticlePool& pool() { return pool_; }
  const ParticlePool& pool() const { return pool_; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void late_update() override;

  // The systems enabled now, in the order they were enabled; the renderer draws these.
  static const std::vector<ParticleSystem*>& enabled_systems();

 private:
  ParticlePool pool_;
  bool listed_ = false;
};

}  // namespace engine
