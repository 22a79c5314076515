/*
 * Checks how one read of DriverControls merges touch controls, tilt, keyboard and gamepad into
 * steer, throttle, brake and handbrake. Each test puts the sources into a known state, calls
 * read() with a steering scheme and compares the DriverInput that comes back. The scheme picks
 * which on-screen control or tilt steers, while keys and gamepad count under all four schemes.
 * Reading does not use up a press, so one setup serves several reads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/DriverControls.h"

using engine::DriverControls;
using engine::DriverInput;
using engine::InputState;
using engine::Key;
using engine::SteeringScheme;

namespace {

struct DriverControlsTest : ::testing::Test {
  DriverControls controls;
  InputState input;
  DriverInput read(SteeringScheme scheme, float sensitivity = 2.0f) {
    return controls.read(input, scheme, sensitivity);
  }
};

TEST_F(DriverControlsTest, OnlyTheChosenSchemesOnScreenControlsCount) {
  // The sources steer by different amounts (button 1, joystick -1, wheel -0.5, tilt -28.5 * 2 / 60
  // = -0.95), so one that leaked into another's scheme would change the result.
  controls.right().press();
  controls.accelerate().press();
  controls.joystick().set(-1, 0);
  controls.wheel().press(0);
  controls.wheel().drag(-90);
  input.set_tilt_degrees(-30);

  struct Case {
    SteeringScheme scheme;
    float steer, throttle;
  };
  const Case cases[] = {
      {SteeringScheme::TouchButtons, 1.0f, 1.0f},
      {SteeringScheme::Joystick, -1.0f, 0.0f},  // the joystick drives alone, without pedals
      {SteeringScheme::SteeringWheel, -0.5f, 1.0f},
      {SteeringScheme::Tilt, -(30.0f - DriverControls::kTiltDeadZoneDegrees) * 2.0f / 60.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scheme));
    const DriverInput in = read(c.scheme);
    EXPECT_FLOAT_EQ(in.steer, c.steer);
    EXPECT_FLOAT_EQ(in.throttle, c.throttle);
  }
}

TEST_F(DriverControlsTest, TiltSteersInProportionToTheSensitivity) {
  input.set_tilt_degrees(11.5f);  // 10° past the dead zone
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 0).steer, 0.0f);
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 1).steer, 10.0f / 60.0f);
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 4).steer, 40.0f / 60.0f);
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 9).steer, 40.0f / 60.0f) << "sensitivity tops at 4";
  input.set_tilt_degrees(1.0f);
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 4).steer, 0.0f) << "a hand's tremor does not steer";
  // (80 - 1.5) * 2 / 60 is about 2.6, so this reading shows the clamp at full lock, with the sign
  // kept.
  input.set_tilt_degrees(-80.0f);
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 2).steer, -1.0f);
  input.set_tilt_degrees(std::nullopt);
  EXPECT_FLOAT_EQ(read(SteeringScheme::Tilt, 4).steer, 0.0f) << "no sensor, no tilt";
}

TEST_F(DriverControlsTest, KeyboardAndGamepadDriveUnderEveryScheme) {
  struct Case {
    const char* name;
    std::function<void(InputState&)> press;
    DriverInput expect;
  };
  const Case cases[] = {
      {"arrows",
       [](InputState& s) { s.set_key(Key::Up, true), s.set_key(Key::Left, true); },
       {.steer = -1, .throttle = 1}},
      {"WASD",
       [](InputState& s) { s.set_key(Key::S, true), s.set_key(Key::D, true); },
       {.steer = 1, .brake = 1}},
      {"space", [](InputState& s) { s.set_key(Key::Space, true); }, {.handbrake = true}},
      {"gamepad",
       [](InputState& s) {
         s.gamepad() = {.connected = true,
                        .left_x = 1,
                        .left_trigger = 0.5f,
                        .right_trigger = 0.25f,
                        .south = true};
       },
       {.steer = 1, .throttle = 0.25f, .brake = 0.5f, .handbrake = true}},
      {"gamepad resting in its dead zone",
       [](InputState& s) { s.gamepad() = {.connected = true, .left_x = 0.1f}; },
       {}},
      {"both ways at once cancel",
       [](InputState& s) {
         // A steers -1 and the stick +1. The sources are summed, so neither takes precedence and
         // the result is 0.
         s.set_key(Key::A, true);
         s.gamepad() = {.connected = true, .left_x = 1};
       },
       {}},
  };
  for (const Case& c : cases) {
    for (int scheme = 0; scheme < 4; ++scheme) {
      SCOPED_TRACE(std::string(c.name) + " under scheme " + std::to_string(scheme));
      // The fixture's input lives through all the rounds. Without this, Up from the arrows case
      // would still give throttle 1 in the WASD case, which expects 0.
      input.clear();
      c.press(input);
      const DriverInput in = read(static_cast<SteeringScheme>(scheme));
      EXPECT_FLOAT_EQ(in.steer, c.expect.steer);
      EXPECT_FLOAT_EQ(in.throttle, c.expect.throttle);
      EXPECT_FLOAT_EQ(in.brake, c.expect.brake);
      EXPECT_EQ(in.handbrake, c.expect.handbrake);
    }
  }
}

TEST_F(DriverControlsTest, OnScreenAndKeyboardSteeringAddUpToFullLockAtMost) {
  // Button and key each steer 1; their sum of 2 is cut to 1.
  controls.right().press();
  input.set_key(Key::D, true);
  EXPECT_FLOAT_EQ(read(SteeringScheme::TouchButtons).steer, 1.0f);
}

}  // namespace
