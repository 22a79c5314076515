#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace {

using engine::Particle;
using engine::ParticlePool;
using engine::Vec3;

// The pool's room is fixed: a full pool replaces the particle nearest its end rather than
// growing, and the particles it keeps are untouched by the swap that fills a dead one's place.
TEST(ParticlePoolTest, AFullPoolGivesUpTheOneNearestItsEndAndNeverGrows) {
  ParticlePool pool(3);
  const float lives[] = {1.0f, 4.0f, 2.0f};  // after 0.5 s: 50 %, 12.5 %, 25 % through
  for (float life : lives) {
    Particle& p = pool.emit();
    p.life = life;
    p.size_start = life;  // marks which one it is
  }
  pool.update(0.5f);
  Particle& fresh = pool.emit();
  fresh.life = 9.0f;
  EXPECT_EQ(pool.live(), 3u);
  EXPECT_EQ(pool.capacity(), 3u);
  EXPECT_EQ(pool.emitted(), 4u);
  std::vector<float> kept;
  for (const Particle& p : pool) kept.push_back(p.size_start);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<float>{0.2f, 2.0f, 4.0f})) << "the 1 s one, half gone, went";

  pool.update(1.6f);  // the 2 s one is past its life; the 4 s and 9 s ones stay
  EXPECT_EQ(pool.live(), 2u);
  for (const Particle& p : pool) EXPECT_LT(p.age, p.life);
}

TEST(ParticlePoolTest, ParticlesMoveFallAndFadeOverTheirLife) {
  ParticlePool pool(4);
  Particle& p = pool.emit();
  p.velocity = {2.0f, 0.0f, 0.0f};
  p.gravity = 10.0f;
  p.life = 2.0f;
  p.size_start = 0.2f;
  p.size_end = 1.0f;
  p.fade_in = 0.25f;
  p.color.a = 0.8f;
  pool.update(0.25f);
  const Particle& q = *pool.begin();
  EXPECT_NEAR(q.position.x, 0.5f, 1e-5f);
  EXPECT_LT(q.position.y, 0.0f) << "gravity pulls it down";
  EXPECT_NEAR(q.alpha(), 0.8f * 0.5f * (1.0f - 0.125f), 1e-5f) << "halfway through its fade-in";
  EXPECT_NEAR(q.size(), 0.3f, 1e-5f);
  pool.update(1.0f);
  EXPECT_NEAR(pool.begin()->alpha(), 0.8f * (1.0f - 0.625f), 1e-5f);
  pool.update(0.0f);  // a frozen frame changes nothing
  EXPECT_NEAR(pool.begin()->age, 1.25f, 1e-6f);
}

}  // namespace
