/*
 * Checks when trigger contacts are reported and to whom, running each test once with a truck moved
 * by velocity and once with a kinematic one moved through its transform. Recorders on the zone, on
 * the truck's root and on its child collider note the tag of the other side. drive_to() moves the
 * truck in and out of the zone, and the steps it runs call the recorders. A test can hang a
 * handler on a recorder that destroys or changes objects during such a call, so pointers are used
 * afterwards only where the object is known to live.
 */
#include "PhysicsFixture.h"

using engine::BoxCollider;
using engine::Vec3;

namespace {

// A 4 m trigger volume tagged "Destination" at the origin, and a "truck": a body whose child
// collider is tagged "Truck", moved along X either by velocity or, when kinematic, by script.
struct TriggerTest : PhysicsFixture, ::testing::WithParamInterface<bool> {
  engine::GameObject* zone = nullptr;
  TriggerRecorder* zone_log = nullptr;
  engine::RigidBody* truck = nullptr;
  TriggerRecorder* truck_log = nullptr;
  TriggerRecorder* child_log = nullptr;

  void SetUp() override {
    PhysicsFixture::SetUp();
    build();
  }
  // Kept apart from SetUp so that a test can build again after reload(), which replaces the scene
  // and leaves the old pointers dangling.
  void build() {
    zone = &make("destination", {0, 0, 0});
    zone->set_tag("Destination");
    zone->add_component<BoxCollider>(Vec3(4)).set_trigger(true);
    zone_log = &zone->add_component<TriggerRecorder>();

    auto& root = make("truck", {-10, 0, 0});
    truck = &root.add_component<engine::RigidBody>(1000);
    // There is no ground in this scene, so a dynamic truck would otherwise fall past the zone.
    truck->set_use_gravity(false);
    truck->set_kinematic(kinematic());
    truck_log = &root.add_component<TriggerRecorder>();
    auto& body = make("body", {-10, 0, 0}, &root);
    body.set_tag("Truck");
    body.add_component<BoxCollider>(Vec3(1));
    child_log = &body.add_component<TriggerRecorder>();
  }
  bool kinematic() const { return GetParam(); }

  // Stops early when a handler destroyed the truck.
  void drive_to(float x) {
    // The token is held separately and can still be read after the truck is gone, when the truck
    // pointer can not.
    const auto life = truck->life_token();
    for (int i = 0; i < 600; ++i) {
      if (!life->alive) return;
      const float now = truck->transform().position().x;
      // Both ways of moving cover 0.1 m per step (6 / 60 for velocity), so a tolerance of 0.11
      // cannot be jumped over and the truck does not swing around its target.
      if (std::abs(now - x) < 0.11f) break;
      const float dir = x > now ? 1.0f : -1.0f;
      if (kinematic())
        truck->transform().set_position({now + 0.1f * dir, 0, 0});
      else
        truck->set_velocity({6.0f * dir, 0, 0});
      steps(1);
    }
    if (!life->alive) return;
    truck->set_velocity({0, 0, 0});
    steps(2);
  }
};

TEST_P(TriggerTest, ReportsOncePerEntryWithTheOtherTagToBothSides) {
  drive_to(0);
  EXPECT_EQ(zone_log->tags, std::vector<std::string>{"Truck"});
  EXPECT_EQ(child_log->tags, std::vector<std::string>{"Destination"});
  EXPECT_EQ(truck_log->tags, std::vector<std::string>{"Destination"})
      << "the body's object hears about its child colliders";

  seconds(3);
  EXPECT_EQ(zone_log->tags.size(), 1u) << "staying inside is not a new entry";

  // The zone reaches from -2 to 2, so at 10 the truck is well outside and its return is a second
  // entry.
  drive_to(10);
  drive_to(0);
  EXPECT_EQ(zone_log->tags.size(), 2u);

  zone->set_active(false);
  steps(2);
  zone->set_active(true);
  steps(2);
  EXPECT_EQ(zone_log->tags.size(), 3u) << "a volume switched back on sees the truck enter";
}

TEST_P(TriggerTest, AHandlerMayDestroyEitherSide) {
  for (bool destroy_zone : {true, false}) {
    SCOPED_TRACE(destroy_zone ? "zone destroys itself" : "truck destroys itself");
    // Each round starts from a new scene, as the one before has lost either its zone or its truck.
    reload();
    build();
    // Counted outside the recorders, which die with their objects.
    int zone_heard = 0, truck_heard = 0;
    engine::GameObject* victim = destroy_zone ? zone : &truck->game_object();
    const auto victim_life = victim->life_token();
    // The handler destroys the object that owns it while it is running. The counters are locals of
    // the test, so they can be read after the recorders are gone.
    zone_log->on_enter = [&, destroy_zone](engine::Component&) {
      ++zone_heard;
      if (destroy_zone) engine.destroy(*zone);
    };
    truck_log->on_enter = [&, destroy_zone](engine::Component&) {
      ++truck_heard;
      if (!destroy_zone) engine.destroy(truck->game_object());
    };
    drive_to(0);
    seconds(1);
    EXPECT_FALSE(victim_life->alive);
    EXPECT_EQ(zone_heard, 1);
    EXPECT_EQ(truck_heard, 1) << "the other side still hears of the contact";
    // The truck can be driven again only if it survived. Passing the place of the destroyed zone
    // must then report nothing new.
    if (!destroy_zone) continue;
    drive_to(10);
    drive_to(0);
    EXPECT_EQ(truck_heard, 1);
  }
}

TEST_P(TriggerTest, MakingTheEnteringBodyKinematicInTheHandlerIsNoNewEntry) {
  zone_log->on_enter = [](engine::Component& other) {
    // The component passed in is the child's collider, while the body sits on the truck's root,
    // hence the search through the parents.
    other.game_object().get_component_in_parent<engine::RigidBody>()->set_kinematic(true);
  };
  drive_to(0);
  seconds(1);
  // Going back to dynamic is a second change of motion type, and it must not count as an entry
  // either.
  truck->set_kinematic(false);
  seconds(1);
  EXPECT_EQ(zone_log->tags.size(), 1u);
}

// The parameter is what kinematic() returns: false gives the runs named Velocity, true those named
// Script.
INSTANTIATE_TEST_SUITE_P(MovedBy, TriggerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Script" : "Velocity"; });

}  // namespace
