/*
 * Checks that the chase camera settles behind and above the truck, stays put while switched off
 * and returns exactly to its path after a shake. The fixture adds a camera to the truck scene of
 * TruckFixture, and the tests drive the truck for some simulated seconds and then compare
 * positions.
 */
#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>

#include "TruckFixture.h"

using engine::Vec3;

namespace {

struct ChaseCameraTest : TruckFixture {
  engine::ChaseCamera* camera = nullptr;
  void SetUp() override {
    TruckFixture::SetUp();
    auto& cam = engine.active_scene()->create("camera");
    // The camera snaps into place when it is switched on, so it is kept off until it has a target.
    cam.set_active(false);
    camera = &cam.add_component<engine::ChaseCamera>();
    camera->set_target(truck->game_object());
    cam.set_active(true);
  }
  Vec3 offset() const { return camera->transform().position() - position(); }
};

TEST_F(ChaseCameraTest, SitsBehindAndAboveAndLagsWhileTheTruckAccelerates) {
  EXPECT_NEAR(offset().z, 11.0f, 0.01f) << "snapped behind on switching on (forward is -Z)";
  EXPECT_NEAR(offset().y, 4.5f, 0.01f);
  EXPECT_GT(glm::dot(camera->transform().forward(), engine::kForward), 0.9f);

  drive(pedal(1), 4);
  EXPECT_GT(offset().z, 11.5f) << "eases after the truck rather than being bolted on";
  drive(pedal(0, 0, 1), 3);
  truck->set_input_override(engine::DriverInput{.handbrake = true});
  seconds(3);
  // Once the truck is held still the lag has to vanish, back to the resting distance.
  EXPECT_NEAR(offset().z, 11.0f, 0.2f);
  EXPECT_NEAR(offset().y, 4.5f, 0.2f);
}

TEST_F(ChaseCameraTest, SwitchedOffItStaysSwitchedOnItIsBehindTheTruckAgain) {
  const Vec3 parked = camera->transform().position();
  camera->game_object().set_active(false);
  drive(pedal(1, 0.5f), 5);
  EXPECT_EQ(camera->transform().position(), parked);

  camera->game_object().set_active(true);
  const Vec3 behind = -truck->transform().forward();
  // Height is dropped to compare direction on the ground alone; 0.99 allows about 8 degrees.
  EXPECT_GT(glm::dot(glm::normalize(Vec3(offset().x, 0, offset().z)), behind), 0.99f);
}

// The shake rides on top of the follow: while it lasts the view is off its path by up to the
// amplitude, and once it has died the camera is exactly where an unshaken one would be.
TEST_F(ChaseCameraTest, AShakeDiesAwayBackOntoTheFollowPath) {
  auto& other = engine.active_scene()->create("still camera");
  other.set_active(false);
  // An unshaken twin on the same target gives the path to measure against, so the truck's own
  // motion cancels out.
  auto& still = other.add_component<engine::ChaseCamera>();
  still.set_target(truck->game_object());
  other.set_active(true);

  camera->shake(0.3f, 0.5f);
  EXPECT_EQ(camera->shakes_started(), 1);
  camera->shake(0.1f, 0.5f);
  EXPECT_EQ(camera->shakes_started(), 1) << "a weaker jolt does not cut a stronger one short";
  float most = 0.0f;
  for (int i = 0; i < 20; ++i) {  // 0.33 s at 60 Hz, driving on
    truck->set_input_override(pedal(1));
    seconds(1.0 / 60.0);
    const float off = glm::length(camera->transform().position() - still.transform().position());
    EXPECT_LE(off, 0.3f * 1.71f);  // both axes at their peaks
    most = std::max(most, off);
  }
  EXPECT_GT(most, 0.05f) << "the view did shake";
  EXPECT_GT(camera->shake_amplitude(), 0.0f);
  // This brings the total to about 0.83 s, past the 0.5 s shake.
  seconds(0.5);
  EXPECT_EQ(camera->shake_amplitude(), 0.0f);
  EXPECT_LT(glm::length(camera->transform().position() - still.transform().position()), 1e-3f)
      << "no offset is left behind";
}

}  // namespace
