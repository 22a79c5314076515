/*
 * Gives truck tests a ready world: it clears the shared input and control state, loads a scene
 * holding only a ground box, adds one truck and lets it settle for a second. Tests then pass
 * pedal() values to drive(), which steps the engine at 60 frames per second, and read the outcome
 * through position() and heading().
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/DriverControls.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/TruckController.h"

// Flat ground and one truck with the default tuning, settled on its wheels, facing −Z.
struct TruckFixture : ::testing::Test {
  engine::Engine engine;
  // Built from engine, so it has to be declared after it; destruction then runs the other way
  // round.
  engine::PhysicsWorld physics{engine};
  engine::TruckController* truck = nullptr;

  void SetUp() override {
    engine::InputState::current().clear();
    engine::DriverControls::instance().reset();
    engine::ControlSettings::instance().reset();
    engine.add_scene("Test", [](engine::Scene& s) {
      auto& ground = s.create("ground");
      ground.transform().set_position({0, -0.5f, 0});
      ground.add_component<engine::BoxCollider>(engine::Vec3(4000, 1, 4000));
    });
    engine.load_scene("Test");
    truck = &make_truck(*engine.active_scene(), {0, 0.3f, 0});
    seconds(1);
  }
  void TearDown() override {
    engine::InputState::current().clear();
    engine::DriverControls::instance().reset();
  }

  static engine::TruckController& make_truck(engine::Scene& s, engine::Vec3 at,
                                             engine::VehicleSettings settings = {}) {
    auto& root = s.create("truck");
    root.transform().set_position(at);
    // The mass is read here, before the next line moves settings into the controller; swapping the
    // two would read a moved-from object.
    root.add_component<engine::RigidBody>(settings.mass);
    auto& controller = root.add_component<engine::TruckController>(std::move(settings));
    auto& chassis = s.create("chassis", &root);
    chassis.set_tag("Truck");
    chassis.add_component<engine::BoxCollider>(engine::Vec3(2.5f, 1.8f, 8.0f),
                                               engine::Vec3(0, 1.5f, 0));
    return controller;
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
  }
  // Rounds to the nearest whole step: 0.33 s is 19.8 steps, plus 0.5 gives 20.3, cut to 20.
  void seconds(double s) { steps(static_cast<int>(s * 60.0 + 0.5)); }
  void drive(engine::DriverInput in, double s) {
    truck->set_input_override(in);
    seconds(s);
  }
  static engine::DriverInput pedal(float throttle, float steer = 0, float brake = 0) {
    engine::DriverInput in;
    in.throttle = throttle;
    in.steer = steer;
    in.brake = brake;
    return in;
  }
  engine::Vec3 position() const { return truck->transform().position(); }
  float heading() const { return engine::yaw_degrees_of(truck->transform().forward()); }
};
