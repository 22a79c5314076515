// Cost of one physics step in a mission-sized world: a town of static blocks and trigger
// volumes, the truck driving through it, and a few dozen awake bodies resting in the streets.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/TruckController.h"

namespace {

using engine::Vec3;

// An even count leaves x = 0 in a street: centres run from -380 to 380 in steps of 40, so the
// middle rows stand at -20 and 20. An odd count would put a row on the truck's line.
constexpr int kBlocks = 20;      // per side: 400 buildings
constexpr float kPitch = 40.0f;  // m between block centres; streets run between them
constexpr int kTriggers = 30;
constexpr int kLooseBodies = 40;

void build_town(engine::Scene& s) {
  auto& ground = s.create("ground");
  ground.transform().set_position({0, -0.5f, 0});
  // 1000 m square for 20 blocks of 40 m; 1 m thick and centred at -0.5, so its top is at y = 0.
  ground.add_component<engine::BoxCollider>(
      Vec3(kBlocks * kPitch + 200, 1, kBlocks * kPitch + 200));
  const float origin = -(kBlocks - 1) * kPitch / 2;
  for (int i = 0; i < kBlocks; ++i)
    for (int j = 0; j < kBlocks; ++j) {
      // Heights of 8 to 19 m, the same on each run: i = 1, j = 2 gives 13 % 12 = 1, so 9 m.
      const float h = 8.0f + static_cast<float>((i * 7 + j * 3) % 12);
      auto& b = s.create("block");
      b.transform().set_position({origin + i * kPitch, h / 2, origin + j * kPitch});
      b.add_component<engine::BoxCollider>(Vec3(24, h, 24));
    }
  for (int k = 0; k < kTriggers; ++k) {
    auto& t = s.create("destination");
    t.set_tag("Destination");
    // x cycles through -20, 0 and 20, so every third volume lies on the truck's line.
    t.transform().set_position({(k % 3 - 1) * 0.5f * kPitch, 2, -300.0f + k * 20});
    t.add_component<engine::BoxCollider>(Vec3(6, 4, 6)).set_trigger(true);
  }
  for (int k = 0; k < kLooseBodies; ++k) {
    auto& o = s.create(k % 4 == 0 ? "civilian" : "bin");
    o.transform().set_position({k % 2 ? 5.0f : -5.0f, 1.0f, -200.0f + k * 10});
    auto& rb = o.add_component<engine::RigidBody>(k % 4 == 0 ? 70.0f : 40.0f);
    // A body that fell asleep would drop out of the work being measured.
    rb.set_can_sleep(false);
    if (k % 4 == 0)
      o.add_component<engine::CapsuleCollider>(0.35f, 1.8f);
    else
      o.add_component<engine::BoxCollider>(Vec3(0.8f, 1.2f, 0.8f));
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  engine::Engine engine;
  // Declared after the engine it is given, so it is destroyed first.
  engine::PhysicsWorld physics{engine};
  engine.add_scene("Town", build_town);
  engine.load_scene("Town");
  auto& root = engine.active_scene()->create("truck");
  const Vec3 start(0, 0.3f, 350);  // down the street between the two middle rows of blocks
  root.transform().set_position(start);
  root.add_component<engine::RigidBody>(9000.0f);
  auto& truck = root.add_component<engine::TruckController>();
  auto& chassis = engine.active_scene()->create("chassis", &root);
  chassis.set_tag("Truck");
  chassis.add_component<engine::BoxCollider>(Vec3(2.5f, 1.8f, 8.0f), Vec3(0, 1.5f, 0));
  engine::DriverInput in;
  in.throttle = 0.7f;
  truck.set_input_override(in);
  // Two simulated seconds before the timed loop, so settling and the truck's first acceleration
  // are not measured.
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60.0);

  for (auto _ : state) {
    engine.step(1.0 / 60.0);  // exactly one fixed step per frame
    // The truck drives towards negative z; past the far end it goes back to the start, so any
    // number of iterations stays in town.
    if (root.transform().position().z < -350.0f) root.transform().set_position(start);
  }
  state.counters["bodies"] = static_cast<double>(physics.body_count());
  // 400 blocks + 30 triggers + 1 ground = 431.
  state.counters["static colliders"] = kBlocks * kBlocks + kTriggers + 1;
  state.counters["truck km/h"] = truck.speed_kmh();
  state.counters["load_1m"] = bench::load_1min();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

SKIPWAGON_BENCHMARK_MAIN()
