/*
 * Checks where the chase camera sits relative to a truck: snapped behind it when switched on,
 * lagging while it accelerates, and frozen while switched off.
 */
#include "engine/vehicle/ChaseCamera.h"

#include "TruckFixture.h"

using engine::Vec3;

namespace {

struct ChaseCameraTest : TruckFixture {
  engine::ChaseCamera* camera = nullptr;
  void SetUp() override {
    TruckFixture::SetUp();
    auto& cam = engine.active_scene()->create("camera");
    // Kept off until the target is set, so that switching on already knows which truck to snap
    // behind.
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
  // A brake held at standstill would start reversing, so the handbrake keeps the truck still while
  // the camera settles.
  truck->set_input_override(engine::DriverInput{.handbrake = true});
  seconds(3);
  EXPECT_NEAR(offset().z, 11.0f, 0.2f);
  EXPECT_NEAR(offset().y, 4.5f, 0.2f);
}

TEST_F(ChaseCameraTest, SwitchedOffItStaysSwitchedOnItIsBehindTheTruckAgain) {
  const Vec3 parked = camera->transform().position();
  camera->game_object().set_active(false);
  // Steering changes the heading, so a snap to a fixed world direction would fail the check below.
  drive(pedal(1, 0.5f), 5);
  EXPECT_EQ(camera->transform().position(), parked);

  camera->game_object().set_active(true);
  const Vec3 behind = -truck->transform().forward();
  // Height is dropped so that only the horizontal direction is compared, to within about 8
  // degrees.
  EXPECT_GT(glm::dot(glm::normalize(Vec3(offset().x, 0, offset().z)), behind), 0.99f);
}

}  // namespace
