#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

// An empty loaded scene with a physics world, stepped at the engine's fixed 1/60 s.
struct PhysicsFixture : ::testing::Test {
  engine::Engine engine;
  engine::PhysicsWorld physics{engine};
  engine::Scene* scene = nullptr;

  void SetUp() override {
    engine.add_scene("Test", [](engine::Scene&) {});
    reload();
  }
  void reload() {
    engine.load_scene("Test");
    scene = engine.active_scene();
  }

  engine::GameObject& make(const std::string& name, engine::Vec3 position,
                           engine::GameObject* parent = nullptr) {
    engine::GameObject& o = scene->create(name, parent);
    o.transform().set_position(position);
    return o;
  }
  // A static slab whose top face is y = 0.
  engine::GameObject& ground() {
    auto& g = make("ground", {0, -0.5f, 0});
    g.add_component<engine::BoxCollider>(engine::Vec3(400, 1, 400));
    return g;
  }
  engine::RigidBody& box(const std::string& name, engine::Vec3 position, float mass = 1.0f,
                         engine::Vec3 size = engine::Vec3(1.0f)) {
    auto& o = make(name, position);
    auto& rb = o.add_component<engine::RigidBody>(mass);
    o.add_component<engine::BoxCollider>(size);
    return rb;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
  }
  void seconds(double s) { steps(static_cast<int>(s * 60.0 + 0.5)); }
  // Height of the first solid surface below (x, 50, z), or a sentinel when nothing is there.
  float surface_at(float x, float z) {
    auto hit = physics.raycast({x, 50, z}, {0, -1, 0}, 100);
    return hit ? hit->point.y : -1000.0f;
  }
};

// Records the tags of the colliders whose trigger contact began, and can act on each one.
struct TriggerRecorder : engine::Behaviour {
  std::vector<std::string> tags;
  std::function<void(engine::Component&)> on_enter;
  void on_trigger_enter(engine::Component& other) override {
    tags.push_back(other.game_object().tag());
    if (on_enter) on_enter(other);
  }
};
