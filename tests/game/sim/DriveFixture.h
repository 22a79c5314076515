#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/TruckController.h"
#include "game/sim/Sim.h"
#include "game/town/RoadNetwork.h"

namespace simtest {

// An L of road: 120 m north from the origin, then 80 m east; 10 m wide.
inline game::RoadNetwork l_roads() {
  game::RoadNetwork net;
  const int a = net.add_node({0, 0, 0});
  const int b = net.add_node({0, 0, -120});
  const int c = net.add_node({80, 0, -120});
  net.add_road(a, b, 10.0f);
  net.add_road(b, c, 10.0f);
  return net;
}

// A truck with the default tuning at `at`, facing north (−Z), chassis tagged "Truck".
inline engine::TruckController& make_truck(engine::Scene& s, engine::Vec3 at) {
  engine::GameObject& root = s.create("Truck");
  root.transform().set_position(at);
  root.add_component<engine::RigidBody>(engine::VehicleSettings{}.mass);
  auto& controller = root.add_component<engine::TruckController>();
  engine::GameObject& chassis = s.create("chassis", &root);
  chassis.set_tag("Truck");
  chassis.add_component<engine::BoxCollider>(engine::Vec3(2.5f, 1.8f, 8.0f),
                                             engine::Vec3(0, 1.5f, 0));
  return controller;
}

// The scenes of a drive: flat ground, the L of road, a truck in the right-hand lane at the
// south end, and the object "Destination" the lookups name.
inline game::Sim::Setup drive_setup(const game::RoadNetwork& roads, engine::Vec3 destination) {
  return [&roads, destination](game::SimSetup& setup) {
    setup.engine.add_scene("Road", [destination](engine::Scene& s) {
      engine::GameObject& ground = s.create("Ground");
      ground.transform().set_position({0, -0.5f, 0});
      ground.add_component<engine::BoxCollider>(engine::Vec3(600, 1, 600));
      make_truck(s, {1.5f, 0.3f, -5.0f});
      s.create("Destination").transform().set_position(destination);
    });
    setup.lookups.roads = [&roads] { return &roads; };
    setup.lookups.destination = []() -> std::optional<engine::Vec3> {
      engine::GameObject* d = engine::Engine::current().find("Destination");
      if (!d) return std::nullopt;
      return d->transform().position();
    };
  };
}

}  // namespace simtest
