#include "game/sim/Condition.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"

namespace {

struct Route : engine::Behaviour {
  engine::Ref<engine::GameObject> trigger{this, "trigger", true};
  engine::RefList<engine::GameObject> stops{this, "stops"};
};

struct ConditionTest : ::testing::Test {
  engine::Engine engine;
  Route* route = nullptr;
  engine::GameObject* stop = nullptr;

  ConditionTest() {
    engine.add_scene("A", [](engine::Scene&) {});
    engine.load_scene("A");
    engine::Scene& s = *engine.active_scene();
    route = &s.create("Route").add_component<Route>();
    stop = &s.create("Stop");
    route->stops.push_back(stop);
  }
  static game::Condition::Result check(const std::string& text) {
    std::string error;
    const auto c = game::Condition::parse(text, error);
    EXPECT_TRUE(c) << text << ": " << error;
    return c ? c->check() : game::Condition::Result{};
  }
};

// `exists` tells an object that is gone from one that is only hidden, where `active` can say no
// more than that its target is absent.
TEST_F(ConditionTest, ExistsTellsAGoneObjectFromAnInactiveOne) {
  EXPECT_TRUE(check("exists Route.stops[0] true").held);
  stop->set_active(false);
  EXPECT_TRUE(check("exists Route.stops[0] true").held) << "inactive is still there";
  EXPECT_TRUE(check("active Route.stops[0] false").held);

  EXPECT_TRUE(check("exists Route.trigger false").held) << "not set yet";
  EXPECT_EQ(check("active Route.trigger false").found, "its target is absent");
  EXPECT_TRUE(check("exists Route.stops[1] false").held) << "past the list's end";

  engine.destroy(*stop);
  engine.step(0.01);
  const auto gone = check("exists Route.stops[0] true");
  EXPECT_FALSE(gone.held);
  EXPECT_EQ(gone.found, "false (absent)");
  EXPECT_TRUE(check("exists Route.stops[0] false").held);

  // A name that reads nothing is the script's mistake, not an absent object.
  const auto wrong = check("exists Route.nothing false");
  EXPECT_FALSE(wrong.held);
  EXPECT_EQ(wrong.found, "Route has no reference field 'nothing'");
}

}  // namespace
