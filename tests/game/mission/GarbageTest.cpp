// The truck's container catching, hiding and showing garbage items, and the destination trigger.

#include <gtest/gtest.h>

#include "MissionFixture.h"

using engine::GameObject;
using engine::Quat;
using engine::Scene;
using engine::Vec3;
using game::runstate::AnimationHandler;

namespace {

// A container and three items on their own, stepped at 1/32 s so that times add up exactly.
struct GarbageTest : test::MissionFixture {
  static constexpr double kStep = 1.0 / 32.0;  // s

  game::GarbageController* container = nullptr;
  std::array<GameObject*, 3> items{};
  GameObject* crateHolder = nullptr;

  // Builds and loads a scene of its own instead of the gameplay scene, so the handles that the
  // base fixture takes from that scene stay null here.
  void SetUp() override {
    engine.add_scene("Yard", [this](Scene& s) {
      GameObject& truckBody = s.create("TruckBody");
      truckBody.add_component<engine::RigidBody>(1000).set_kinematic(true);
      container =
          &at(s, "Container", {0, 2, 0}, &truckBody).add_component<game::GarbageController>();
      GameObject& rig = s.create("Rig");
      for (int k = 0; k < 3; ++k) {
        GameObject& item = at(s, "Item" + std::to_string(k), {static_cast<float>(k), 5, 0}, &rig);
        // Turns of 0, 30 and 60 degrees, like the differing positions, make it visible if an item
        // is given another's pose.
        item.transform().set_local_rotation(engine::euler_degrees(0, 30.0f * k, 0));
        item.set_tag("Garbage");
        // Without gravity the items do not drop between frames, so their poses stay put until a
        // test or the container changes them.
        item.add_component<engine::RigidBody>(5).set_use_gravity(false);
        item.add_component<engine::BoxCollider>(Vec3(0.3f));
        item.add_component<game::GarbageItemPos>();
        items[static_cast<std::size_t>(k)] = &item;
      }
      // The crate has a collider but neither the Garbage tag nor a pose component; it stands for
      // things the container must ignore.
      crateHolder = &at(s, "Crate", {5, 0, 0});
      crateHolder->add_component<engine::BoxCollider>();
    });
    engine.load_scene("Yard");
  }
  void frames(int n) { steps(n, kStep); }
  // Delivers the trigger event directly, without moving anything into contact. A catch then
  // depends only on the item and the time, and works before the container has a collider of its
  // own.
  void enter(GameObject& item) {
    engine.send_trigger_enter(container->game_object(), *item.get_component<engine::BoxCollider>());
  }
  bool kinematic(GameObject* item) {
    return item->get_component<engine::RigidBody>()->is_kinematic();
  }
  // The end of a loading scene, as the animation reports it.
  void loading_scene_ends() { AnimationHandler::loadGarbageAnimationEnd.raise(); }
};

TEST_F(GarbageTest, CatchesAtMostOneItemPerTenthOfASecond) {
  frames(4);  // 0.125 s since the first frame
  enter(*items[0]);
  frames(2);  // 0.0625 s after that catch
  enter(*items[1]);
  enter(*crateHolder);
  frames(1);  // 0.09375 s: still too soon
  enter(*items[2]);
  frames(1);  // 0.125 s
  // Only one frame has passed since the refused try, so this catch shows that the wait runs from
  // the last successful catch and that a refusal does not restart it.
  enter(*items[2]);
  ASSERT_EQ(container->caught().size(), 2u);
  EXPECT_EQ(container->caught()[0].get_if(), items[0]);
  EXPECT_EQ(container->caught()[1].get_if(), items[2]);
  EXPECT_TRUE(kinematic(items[0]));
  EXPECT_FALSE(kinematic(items[1])) << "missed, it keeps falling under physics";
  EXPECT_TRUE(kinematic(items[2]));
}

TEST_F(GarbageTest, TheContainerGetsItsTriggerHalfASecondAfterItsFirstFrame) {
  // 15 frames put 14 steps, 0.4375 s, after the first frame; two more make 16 steps, exactly 0.5
  // s.
  frames(15);
  EXPECT_EQ(container->game_object().get_component<engine::BoxCollider>(), nullptr);
  frames(2);
  auto* box = container->game_object().get_component<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->is_trigger());
}

TEST_F(GarbageTest, ItemsGoBackToTheirFirstFramePosesAndServeEveryLoading) {
  // The items note their poses on their first frame, so it has to pass before these copies are
  // taken and before anything is moved.
  frames(1);
  std::array<Vec3, 3> pose{};
  std::array<Quat, 3> turn{};
  for (std::size_t k = 0; k < 3; ++k) {
    pose[k] = items[k]->transform().local_position();
    turn[k] = items[k]->transform().local_rotation();
  }
  for (int loading = 1; loading <= 2; ++loading) {
    SCOPED_TRACE(loading);
    // Four frames, 0.125 s, clear the 0.1 s wait between catches, also after the last catch of the
    // previous round.
    frames(4);
    enter(*items[0]);
    frames(4);
    enter(*items[1]);
    // They landed somewhere inside the container.
    items[0]->transform().set_local_position({0.2f, 2.4f, 0.1f});
    items[1]->transform().set_local_rotation(engine::euler_degrees(80, 10, 0));

    container->DestroyGarbage();  // the loading animation's marked moment
    // Despite the method's name the objects live on: they are hidden, handed back to physics and
    // returned to their starting poses, ready for another round.
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_FALSE(items[k]->active_self());
      EXPECT_FALSE(kinematic(items[k]));
      EXPECT_EQ(items[k]->transform().local_position(), pose[k]);
      // The dot product of two unit quaternions is 1 when they describe the same turn; the
      // tolerance allows for rounding.
      EXPECT_NEAR(glm::dot(items[k]->transform().local_rotation(), turn[k]), 1.0f, 1e-6f);
    }
    loading_scene_ends();
    // Item 2 was never caught and so stays active throughout; the other two must be shown again.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(items[k]->active_self());
    ASSERT_EQ(container->caught().size(), 2u * static_cast<std::size_t>(loading))
        << "caught again at the next loading, listed again";
  }
  // The list keeps growing over the rounds as item 0, item 1, item 0, item 1, so index 2 is the
  // first catch of the second loading.
  EXPECT_EQ(container->caught()[2].get_if(), items[0]);
}

TEST_F(GarbageTest, AnInactiveContainerDoesNotAnswerTheEndOfALoadingScene) {
  frames(4);
  enter(*items[0]);
  container->DestroyGarbage();
  // Switched off only after hiding the item, so the event that would show it again finds an
  // inactive container.
  container->game_object().set_active(false);
  loading_scene_ends();
  EXPECT_FALSE(items[0]->active_self());
}

// The destination trigger on the small mission scene.
struct DestinationTriggerTest : test::MissionFixture {};

TEST_F(DestinationTriggerTest, ReportsItsKindBeforeTheArrivalAndFiresOnce) {
  start_mission(0);
  game::LevelComplete::GarbageAnimationType seen{};
  engine::GameObject* container = nullptr;
  int raised = 0;
  // The handler reads the level's fields while the event is being raised, which proves that the
  // trigger filled them in beforehand; reading them afterwards would not show the order.
  game::runstate::TriggerHandler::PickDestination.add_fn(nullptr, [&] {
    ++raised;
    seen = level->animationType;
    container = level->garbageExitTruckContainer.get_if();
  });
  seconds(1.1);
  // Stops here if the collection point has not been switched on yet, since the triggers sent below
  // are meant for an active one.
  ASSERT_TRUE(dest0->active_self());
  GameObject& cab = *truck().root->find_child("Cab");
  GameObject& body = *truck().root->find_child("Body");
  GameObject& bumper = *truck().root->find_child("Bumper");
  engine.send_trigger_enter(*dest0, *bumper.get_component<engine::BoxCollider>());
  EXPECT_EQ(raised, 0) << "only colliders tagged Truck arrive";
  engine.send_trigger_enter(*dest0, *cab.get_component<engine::BoxCollider>());
  // Cab and body belong to the same truck, so the second tagged collider must not count as another
  // arrival.
  engine.send_trigger_enter(*dest0, *body.get_component<engine::BoxCollider>());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, game::LevelComplete::GarbageAnimationType::PickGarbage);
  EXPECT_EQ(container, nullptr);
  EXPECT_TRUE(progress->get_component<engine::Animator>()->is_in_state("GarbageOutAnimation"));

  // The disposal site hands over its unloading scene with the kind.
  dest1->set_active(true);
  // Gives the newly activated site a frame to start up before its trigger is sent.
  steps(1);
  engine.send_trigger_enter(*dest1, *cab.get_component<engine::BoxCollider>());
  // The handler is still registered, so the count carries on from the collection point's 1.
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(seen, game::LevelComplete::GarbageAnimationType::ExitGarbage);
  EXPECT_EQ(container, unload);
  EXPECT_TRUE(game::runstate::LevelComplete::timeStop);
}

TEST_F(DestinationTriggerTest, OnlyTheTrucksLoadingHandlerRegisters) {
  start_mission(0);
  // Activating the unloading scene and stepping a frame gives anything on it the chance to
  // register; the controller must still refer to the handler on the truck's loader.
  unload->set_active(true);
  steps(1);
  EXPECT_EQ(game::GameController::Instance()->ref_AnimationHandler.get_if(),
            truck().loader->game_object().get_component<game::AnimationHandler>());
}

}  // namespace
