// Crashes, civilians and fuel: what costs health and what fails the mission, once.

#include <gtest/gtest.h>

#include <cmath>

#include "MissionFixture.h"
#include "engine/core/Time.h"
#include "game/core/GameTexts.h"

using engine::RigidbodyConstraints;
using engine::Vec3;
using game::runstate::TimeCounter2;
using game::runstate::TruckHealthAndFuel;

namespace {

// Checks how contacts and an empty tank turn into lost health or a failed mission. Most crash
// tests set an exact speed and send the trigger event straight to the truck, which leaves only the
// speed and the time since the last contact to decide the cost; others drive into the crate or the
// civilian through the physics. The failure tests then follow the raised flag, the recorded time,
// the panel and the final freeze, and make sure that later events do not fail the mission again.
struct TruckDamageTest : test::MissionFixture {
  // A quarter is exact in binary, so twenty steps make exactly 5 s and the cool-down can be met on
  // its boundary.
  static constexpr double kQuarter = 0.25;  // s: a frame step that adds up exactly

  engine::Component& crate_collider() { return *crate->get_component<engine::BoxCollider>(); }
  engine::Component& civilian_collider() {
    return *civilian->get_component<engine::CapsuleCollider>();
  }
  float health() const { return healthBar->value(); }
  void quarters(int n) { steps(n, kQuarter); }
  // Delivers the contact directly, with no physics step that could alter the speed before it is
  // read.
  void hit(engine::Component& other) { engine.send_trigger_enter(*truck().root, other); }

  // Puts the truck back at the start, square to the road and held level, and gives it exactly
  // `kmh` along its forward axis, so the speed bands can be met to the last bit.
  void set_speed(float kmh) {
    truck().body->set_constraints(RigidbodyConstraints::FreezeRotation |
                                  RigidbodyConstraints::FreezePositionY);
    truck().root->transform().set_pose({0, truck().root->transform().position().y, 0},
                                       engine::identity_quat());
    // Dividing by 3.6 and multiplying back can miss `kmh` by a rounding step, and that would put a
    // boundary speed such as 10 in the wrong band.
    float mps = kmh / 3.6f;
    for (int i = 0; i < 16 && mps * 3.6f != kmh; ++i)
      mps = std::nextafter(mps, mps * 3.6f < kmh ? kmh : -kmh);
    ASSERT_EQ(mps * 3.6f, kmh);
    // Forward is -z in the unrotated pose, so a negative `kmh` rolls the truck backwards.
    truck().body->set_velocity({0, 0, -mps});
    ASSERT_EQ(truck().controller->speed_kmh(), kmh);
  }
  // A crate contact at exactly `kmh`; the truck is stopped again afterwards.
  void crash_at(float kmh) {
    set_speed(kmh);
    hit(crate_collider());
    truck().body->set_velocity({0, 0, 0});
  }
};

TEST_F(TruckDamageTest, CrashesCountFiveSecondsApart) {
  load(0);
  quarters(19);  // 4.75 s since the behaviour was created
  crash_at(12);
  EXPECT_EQ(health(), 100.0f) << "the first five seconds are a grace period";
  // This brings the total to exactly 5 s, and the contact counts: the limit itself is already
  // outside the grace period.
  quarters(1);
  crash_at(12);
  EXPECT_EQ(health(), 90.0f);
  EXPECT_EQ(healthText->text(), "90%");
  quarters(16);  // 4 s later
  crash_at(12);
  EXPECT_EQ(health(), 90.0f);
  // Only 1 s has passed since the ignored contact. That this crash counts shows that contacts
  // inside the cool-down do not restart it.
  quarters(4);  // 5 s after the counted one
  crash_at(12);
  EXPECT_EQ(health(), 80.0f);
  EXPECT_FALSE(failPanel->active_self());
}

TEST_F(TruckDamageTest, SpeedBandsAtTheContact) {
  struct Band {
    float kmh;
    float cost;  // percent
  };
  load(0);
  // Below 1 km/h a contact is free, from 1 to just under 10 it costs 5, and from 10 up it costs
  // 10. Reversing at 12 costs the same as driving forward at 12.
  for (const Band& b : {Band{0.5f, 0}, Band{0.99f, 0}, Band{1, 5}, Band{9.99f, 5}, Band{10, 10},
                        Band{40, 10}, Band{-12, 10}}) {
    SCOPED_TRACE(b.kmh);
    healthBar->set_value(100);
    // Blanked so that a text of "100%" can only come from the contact itself.
    healthText->set_text("");
    // Twenty quarters are 5 s, enough to clear the cool-down left by the previous band's contact.
    quarters(20);
    crash_at(b.kmh);
    EXPECT_EQ(health(), 100 - b.cost);
    EXPECT_EQ(healthText->text(), b.cost == 5    ? "95%"
                                  : b.cost == 10 ? "90%"
                                                 : "100%")
        << "rewritten even when the contact costs nothing";
  }
  // A free contact still restarts the cool-down.
  healthBar->set_value(100);
  quarters(20);
  crash_at(0.5f);
  quarters(16);
  // Only 4 s after the free contact, so this crash is ignored; otherwise health would drop to 90.
  crash_at(20);
  EXPECT_EQ(health(), 100.0f);
}

TEST_F(TruckDamageTest, LowHealthIsNoShield) {
  struct Case {
    float before;
    float kmh;
    float after;
    bool fails;
  };
  // A crash may cost more than is left: 5 at 12 km/h would give -5, which is held at 0 and fails
  // the mission. Reaching exactly 0 fails too, as with 10 at 12 km/h, while 15 at 12 km/h leaves 5
  // and goes on.
  for (const Case& c : {Case{10, 5, 5, false}, Case{5, 12, 0, true}, Case{5, 5, 0, true},
                        Case{10, 12, 0, true}, Case{15, 12, 5, false}}) {
    SCOPED_TRACE(testing::Message() << c.before << "% at " << c.kmh << " km/h");
    load(0);
    healthBar->set_value(c.before);
    quarters(20);
    crash_at(c.kmh);
    EXPECT_EQ(health(), c.after) << "never below 0";
    EXPECT_EQ(failPanel->active_self(), c.fails);
    EXPECT_EQ(TruckHealthAndFuel::isLevelFailed, c.fails);
    // The flag is static and outlives the scene, so it is cleared before the next case loads.
    TruckHealthAndFuel::isLevelFailed = false;
  }
}

TEST_F(TruckDamageTest, ACrashOnTheRoadIsReportedThroughTheTrucksTrigger) {
  start_mission(0);
  crate->transform().set_position(ahead(25, 1));
  // The wait and the run-up to the crate together take the contact past the five-second grace
  // period, within which it would cost nothing.
  seconds(3);
  drive(1.0f);
  ASSERT_TRUE(step_until([&] { return health() < 100.0f; }, 15));
  EXPECT_EQ(health(), 90.0f) << "over 10 km/h";
  EXPECT_EQ(healthText->text(), "90%");
}

TEST_F(TruckDamageTest, RunningOverACivilianAlwaysFailsTheMissionOnce) {
  // Full and nearly empty health must end alike, because the civilian fails the mission without
  // going through the health bar.
  for (float before : {100.0f, 5.0f}) {
    SCOPED_TRACE(before);
    load(0);
    // Standing in the lane, no longer walking its sidewalk loop.
    civilian->get_component<game::CivilianWalker>()->loop.clear();
    civilian->transform().set_position(ahead(20));
    steps(2);
    // Two clicks, one for each briefing page of the first mission.
    gotIt->click();
    gotIt->click();
    steps(1);
    healthBar->set_value(before);
    // No real time is negative, so a value of 0 or more after the contact proves that the
    // countdown recorded one.
    TimeCounter2::consumedTime = -1;
    drive(1.0f);
    engine::Animator& walker = *civilian->get_component<engine::Animator>();
    ASSERT_TRUE(step_until([&] { return walker.get_bool("IsDied"); }, 15));
    EXPECT_EQ(deathSound->one_shot_count(), 1u);
    EXPECT_EQ(civilian->get_component<engine::CapsuleCollider>()->radius(), 0.0f);
    EXPECT_EQ(civilian->get_component<engine::CapsuleCollider>()->height(), 0.3f);
    EXPECT_TRUE(civilian->get_component<engine::RigidBody>()->is_kinematic());
    EXPECT_EQ(health(), before) << "a civilian costs no health";
    // The contact came in this frame's physics step; the countdown froze in its update.
    EXPECT_EQ(TimeCounter2::value, 0);
    EXPECT_FALSE(TruckHealthAndFuel::isLevelFailed);
    EXPECT_GE(TimeCounter2::consumedTime, 0.0f);
    EXPECT_FALSE(failPanel->active_self());
    drive(0);

    // Contacts after the failure change nothing more.
    seconds(1);
    // At 50 a counted crash would show as a lower value without emptying the bar.
    healthBar->set_value(50);
    hit(crate_collider());
    hit(civilian_collider());
    EXPECT_EQ(health(), 50.0f);
    EXPECT_EQ(deathSound->one_shot_count(), 1u);

    // With the second above this makes 2.95 s since the contact, and the next 0.05 s reaches the 3
    // s delay.
    seconds(1.95);
    EXPECT_FALSE(failPanel->active_self());
    seconds(0.05);
    EXPECT_TRUE(failPanel->active_self()) << "3 s after the contact";
    EXPECT_EQ(failedTime->text(), game::GameTexts::total_time(TimeCounter2::consumedTime))
        << "the time the mission had run when the civilian was hit";
    seconds(3.45);
    EXPECT_EQ(engine::Time::scale(), 1.0);
    seconds(0.1);
    EXPECT_EQ(engine::Time::scale(), 0.0);
    // The freeze would otherwise carry over into the second pass of the loop.
    engine::Time::set_scale(1);
  }
}

TEST_F(TruckDamageTest, OnlyAnEmptyTankFailsAndOnlyOnce) {
  start_mission(0);
  seconds(3);
  // Shown as 0.00% after rounding, yet not empty: failure goes by the fuel value and not by its
  // text.
  truck().controller->set_fuel(0.004f);
  steps(1);
  EXPECT_EQ(fuelText->text(), "0.00%");
  EXPECT_FALSE(failPanel->active_self());

  truck().controller->set_fuel(0);
  steps(1);
  EXPECT_EQ(fuelText->text(), "0.00%");
  EXPECT_TRUE(failPanel->active_self());
  EXPECT_TRUE(TruckHealthAndFuel::isLevelFailed);
  // The flag stands for one frame. The next update clears it, stops the countdown and records the
  // time.
  steps(1);
  EXPECT_FALSE(TruckHealthAndFuel::isLevelFailed);
  EXPECT_EQ(TimeCounter2::value, 0);
  EXPECT_EQ(failedTime->text(), game::GameTexts::total_time(TimeCounter2::consumedTime))
      << "the time this mission took, once the countdown has recorded it";
  EXPECT_GE(TimeCounter2::consumedTime, 3.0f);

  engine::Animator& panel = *failPanel->get_component<engine::Animator>();
  seconds(1);
  EXPECT_FALSE(TruckHealthAndFuel::isLevelFailed) << "not raised again while the tank is empty";
  // A restart would put the state time back near 0, so more than 0.9 after a second means that it
  // ran through.
  EXPECT_GT(panel.state_time(), 0.9) << "the panel animation is not restarted";
  seconds(2.5);
  EXPECT_EQ(engine::Time::scale(), 0.0) << "frozen 3.5 s after the panel";
  // Time is frozen from here on, so an exact match later shows that the animation was neither
  // advanced nor restarted.
  const double shown = panel.state_time();

  // A time-out behind the failure panel changes nothing.
  TimeCounter2::timeLeft = 0;
  steps(3);
  EXPECT_EQ(panel.state_time(), shown);
  EXPECT_TRUE(panel.is_in_state("LevelFailedPanelAnimation"));
}

}  // namespace
