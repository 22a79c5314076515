/*
 * Runs one driving check over six input methods and both directions. Each table entry sets its
 * inputs once and leaves them held; the test then lets the truck run for three seconds and
 * requires forward speed and a heading change towards the requested side. Table index and side are
 * the test parameters, so a failure names the method and direction.
 */
#include <functional>

#include "TruckFixture.h"

using engine::ControlSettings;
using engine::DriverControls;
using engine::InputState;
using engine::Key;
using engine::SteeringScheme;

namespace {

// Each way of steering, asked to turn `side` (+1 right, -1 left) while driving forward.
struct Scheme {
  const char* name;
  std::function<void(float side)> hold;
};

// The index range in the instantiation below must match the number of entries here.
const Scheme kSchemes[] = {
    {"Tilt",
     [](float side) {
       ControlSettings::instance().set_scheme(SteeringScheme::Tilt);
       InputState::current().set_tilt_degrees(20.0f * side);
       DriverControls::instance().accelerate().press();
     }},
    {"TouchButtons",
     [](float side) {
       ControlSettings::instance().set_scheme(SteeringScheme::TouchButtons);
       (side > 0 ? DriverControls::instance().right() : DriverControls::instance().left()).press();
       DriverControls::instance().accelerate().press();
     }},
    {"SteeringWheel",
     [](float side) {
       ControlSettings::instance().set_scheme(SteeringScheme::SteeringWheel);
       auto& wheel = DriverControls::instance().wheel();
       wheel.press(0);
       wheel.drag(45 * side);
       wheel.drag(120 * side);
       DriverControls::instance().accelerate().press();
     }},
    {"Joystick",
     [](float side) {
       ControlSettings::instance().set_scheme(SteeringScheme::Joystick);
       // The stick's second axis supplies the drive, so this entry presses no accelerator.
       DriverControls::instance().joystick().set(0.8f * side, 0.6f);
     }},
    {"Keyboard",
     [](float side) {
       // Right uses a letter key and left an arrow key, so both key sets get exercised. No scheme
       // is selected for keys.
       InputState::current().set_key(side > 0 ? Key::D : Key::Left, true);
       InputState::current().set_key(Key::Up, true);
     }},
    {"Gamepad",
     [](float side) {
       auto& pad = InputState::current().gamepad();
       pad.connected = true;
       pad.left_x = 0.9f * side;
       pad.right_trigger = 0.8f;
     }},
};

struct SteeringSchemeTest : TruckFixture, ::testing::WithParamInterface<std::tuple<int, float>> {};

TEST_P(SteeringSchemeTest, TurnsTheTruckTheWayItIsAsked) {
  const auto [index, side] = GetParam();
  kSchemes[index].hold(side);
  // Multiplying the change by `side` lets one bound serve both directions: -30 degrees for right
  // and +30 for left both give -30.
  const float start = heading();
  seconds(3);
  EXPECT_GT(truck->speed_kmh(), 5.0f);
  // Heading is counter-clockwise from above: a right turn lowers it.
  EXPECT_LT((heading() - start) * side, -10.0f)
      << "heading went from " << start << " to " << heading();
}

INSTANTIATE_TEST_SUITE_P(Each, SteeringSchemeTest,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Values(1.0f, -1.0f)),
                         [](const auto& info) {
                           // Yields names such as TiltRight; they must be unique and free of
                           // punctuation for the test framework.
                           return std::string(kSchemes[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) > 0 ? "Right" : "Left");
                         });

}  // namespace
