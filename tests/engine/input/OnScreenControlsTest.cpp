/*
 * Drives the touch controls directly, with pointer angles, positions and time steps given by hand,
 * and checks the values they report. The wheel and the pedal carry state from call to call, so the
 * order of press, drag, update and release within a test is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/input/JoystickControl.h"
#include "engine/input/PedalButton.h"
#include "engine/input/SteeringWheelControl.h"

using engine::JoystickControl;
using engine::SteeringWheelControl;
using engine::Vec2;

namespace {

TEST(SteeringWheelControl, TurnsWithTheSweptAngleAcrossTheBottomOfTheWheel) {
  SteeringWheelControl wheel(180.0f, 360.0f);
  // The press only sets the angle that later drags are measured from. The wheel then turns by 80
  // and 20, which gives 100.
  wheel.press(90);
  wheel.drag(170);
  wheel.drag(-170);  // 20° further clockwise, across ±180°
  EXPECT_FLOAT_EQ(wheel.angle_degrees(), 100.0f);
  EXPECT_FLOAT_EQ(wheel.steer(), 100.0f / 180.0f);
  // The first drag adds 80 and reaches the lock at 180; the next would make 270 and is held there.
  wheel.drag(-90);
  wheel.drag(0);
  EXPECT_FLOAT_EQ(wheel.angle_degrees(), 180.0f) << "stops at the lock";
  // The 90° of overshoot is dropped, not stored: counted from 270, this drag would still read 180.
  wheel.drag(-90);
  EXPECT_FLOAT_EQ(wheel.angle_degrees(), 90.0f) << "and turns back at once from it";
}

TEST(SteeringWheelControl, SpringsBackOnlyOnceLetGo) {
  SteeringWheelControl wheel(180.0f, 360.0f);
  wheel.press(0);
  wheel.drag(-90);
  wheel.update(1.0);
  EXPECT_FLOAT_EQ(wheel.angle_degrees(), -90.0f);
  wheel.release();
  wheel.drag(0);
  // The spring turns 360° a second, so 0.125 s takes 45° off the 90.
  wheel.update(0.125);
  EXPECT_FLOAT_EQ(wheel.angle_degrees(), -45.0f) << "a released wheel ignores the pointer";
  wheel.update(1.0);
  EXPECT_FLOAT_EQ(wheel.angle_degrees(), 0.0f) << "and stops at straight ahead";
}

// Screen y grows downwards, so (100, 50) lies above the centre.
TEST(SteeringWheelControl, PointerAngleIsClockwiseFromStraightUpOnScreen) {
  const Vec2 c(100, 100);
  EXPECT_FLOAT_EQ(SteeringWheelControl::pointer_angle({100, 50}, c), 0.0f);
  EXPECT_FLOAT_EQ(SteeringWheelControl::pointer_angle({150, 100}, c), 90.0f);
  EXPECT_FLOAT_EQ(SteeringWheelControl::pointer_angle({50, 100}, c), -90.0f);
}

TEST(JoystickControl, KnobStaysInTheCircleAndSplitsIntoSteerThrottleBrake) {
  JoystickControl stick(0.1f);
  // The offset of 200 is four radii and is cut to 1.
  stick.set_from_pointer({300, 100}, {100, 100}, 50);  // far right, beyond the rim
  EXPECT_FLOAT_EQ(stick.knob().x, 1.0f);
  EXPECT_FLOAT_EQ(stick.steer(), 1.0f);
  EXPECT_FLOAT_EQ(stick.throttle(), 0.0f);

  stick.set_from_pointer({100, 125}, {100, 100}, 50);  // half way down the screen
  EXPECT_FLOAT_EQ(stick.brake(), (0.5f - 0.1f) / 0.9f);
  EXPECT_FLOAT_EQ(stick.throttle(), 0.0f);

  stick.set(0.05f, 0.08f);
  EXPECT_EQ(stick.steer(), 0.0f);
  EXPECT_EQ(stick.throttle(), 0.0f) << "a resting thumb does not creep";
  stick.set(0.6f, 0.8f);
  stick.release();
  EXPECT_EQ(stick.knob(), Vec2(0.0f));
}

TEST(PedalButton, StaysHeldWhileAnyPointerHoldsIt) {
  engine::PedalButton b;
  b.press();
  b.press();
  b.release();
  EXPECT_TRUE(b.held());
  // The second release brings the count of holders to zero and the third must leave it there; at
  // -1 the next press would only reach 0.
  b.release();
  b.release();
  EXPECT_FALSE(b.held());
  b.press();
  EXPECT_TRUE(b.held()) << "an extra release does not eat the next press";
}

}  // namespace
