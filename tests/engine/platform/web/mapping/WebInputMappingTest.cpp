#include "engine/platform/web/mapping/WebInputMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

TEST(WebInputMappingTest, KeysByTheirCodeAsOnTheDesktop) {
  const std::pair<const char*, Key> cases[] = {
      {"ArrowUp", Key::Up},
      {"ArrowLeft", Key::Left},
      {"KeyW", Key::W},
      {"KeyD", Key::D},
      {"Space", Key::Space},
      {"Escape", Key::Escape},
      {"KeyH", Key::H},
      // Keys the game does not read stay the browser's (reload, tab, typing).
      {"F5", Key::Count},
      {"Tab", Key::Count},
      {"keyw", Key::Count},
      {"", Key::Count},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(WebInputMapping::key_for_code(code), key) << code;
}

// A pad in the standard layout: 4 axes, 17 buttons.
struct Pad {
  std::vector<double> axes = std::vector<double>(4, 0.0);
  std::vector<double> values = std::vector<double>(17, 0.0);
  std::array<bool, 17> pressed{};
  GamepadState read(const char* mapping = "standard") const {
    return WebInputMapping::standard_gamepad(mapping, axes, values, pressed);
  }
};

TEST(WebInputMappingTest, StandardGamepadMapsStickTriggersAndButtons) {
  Pad p;
  p.axes[0] = 0.5;
  p.axes[1] = -0.8;  // pushed forward
  p.values[6] = 0.25;
  p.values[7] = 1.0;
  p.pressed[0] = p.pressed[9] = true;
  GamepadState g = p.read();
  EXPECT_TRUE(g.connected);
  EXPECT_FLOAT_EQ(g.left_x, 0.5f);
  EXPECT_FLOAT_EQ(g.left_y, 0.8f);
  EXPECT_FLOAT_EQ(g.left_trigger, 0.25f);
  EXPECT_FLOAT_EQ(g.right_trigger, 1.0f);
  EXPECT_TRUE(g.south);
  EXPECT_TRUE(g.start);
  EXPECT_FALSE(g.east);
  EXPECT_FALSE(g.north);

  p = Pad{};
  p.pressed[1] = p.pressed[3] = true;
  g = p.read();
  EXPECT_TRUE(g.east);
  EXPECT_TRUE(g.north);
  EXPECT_FALSE(g.south);
  EXPECT_FALSE(g.start);
}

TEST(WebInputMappingTest, OtherMappingsAndShortPadsAreNotRead) {
  Pad p;
  p.pressed[9] = true;
  EXPECT_FALSE(p.read("").connected);  // the browser could not map this pad
  EXPECT_FALSE(p.read("xr-standard").connected);
  Pad short_pad;
  short_pad.values.resize(8);
  EXPECT_FALSE(short_pad.read().connected);
}

// accelerationIncludingGravity of a phone held upright (portrait) and rolled by `deg` about its
// screen's normal, right edge down for positive `deg`.
std::array<double, 3> upright_rolled(double deg) {
  const double r = deg * std::acos(-1.0) / 180.0;
  return {-9.81 * std::sin(r), 9.81 * std::cos(r), 0.0};
}

TEST(WebInputMappingTest, TiltFromGravityFollowsTheScreensRotation) {
  struct Case {
    const char* what;
    std::array<double, 3> g;
    int angle;
    float tilt;
  };
  const Case cases[] = {
      {"portrait, level", upright_rolled(0), 0, 0.0f},
      {"portrait, right edge down 30", upright_rolled(30), 0, 30.0f},
      {"portrait, left edge down 20", upright_rolled(-20), 0, -20.0f},
      // Landscape at 90: the device's top is the screen's left, so the device's +y points
      // along the screen's left edge; lowering the screen's right edge raises the device's y.
      {"landscape 90, level", {9.81, 0, 0}, 90, 0.0f},
      {"landscape 90, right edge down",
       {9.81 * std::cos(0.5), 9.81 * std::sin(0.5), 0},
       90,
       static_cast<float>(0.5 * 180 / std::acos(-1.0))},
      {"landscape 270 is the mirror",
       {-9.81 * std::cos(0.5), -9.81 * std::sin(0.5), 0},
       270,
       static_cast<float>(0.5 * 180 / std::acos(-1.0))},
      {"lying flat reads level", {0, 0, 9.81}, 90, 0.0f},
  };
  for (const Case& c : cases) {
    const auto t = WebInputMapping::tilt_from_gravity(c.g[0], c.g[1], c.g[2], c.angle);
    ASSERT_TRUE(t.has_value()) << c.what;
    EXPECT_NEAR(*t, c.tilt, 0.01f) << c.what;
  }
  // A browser without the sensor reports zeros: that is no reading, not a level phone.
  EXPECT_FALSE(WebInputMapping::tilt_from_gravity(0, 0, 0, 0).has_value());
  EXPECT_FALSE(WebInputMapping::tilt_from_gravity(std::nan(""), 0, 0, 0).has_value());
}

TEST(WebInputMappingTest, TiltFromOrientationAnglesAgreesWithGravity) {
  // gamma is the roll about the device's y axis, right edge down for positive values, with the
  // phone lying flat (beta 0); in landscape 90 the held screen's sideways tilt is beta's.
  EXPECT_NEAR(WebInputMapping::tilt_from_orientation(0, 25, 0), 25.0f, 0.01f);
  EXPECT_NEAR(WebInputMapping::tilt_from_orientation(0, -40, 0), -40.0f, 0.01f);
  EXPECT_NEAR(WebInputMapping::tilt_from_orientation(10, 0, 0), 0.0f, 0.01f);
  EXPECT_NEAR(WebInputMapping::tilt_from_orientation(15, 60, 90), 15.0f, 0.01f);
  EXPECT_NEAR(WebInputMapping::tilt_from_orientation(-15, 60, 90), -15.0f, 0.01f);
  EXPECT_NEAR(WebInputMapping::tilt_from_orientation(-15, 60, 270), 15.0f, 0.01f);
}

}  // namespace
}  // namespace engine
