/*
 * Checks the defaults, clamping and shared instance of the control settings.
 */
#include <gtest/gtest.h>

#include "engine/vehicle/ControlSettings.h"

namespace {

TEST(ControlSettings, StartsOnTouchButtonsAtSensitivityTwoAndClampsToZeroToFour) {
  auto& s = engine::ControlSettings::instance();
  // The instance is shared by the whole process, so the test resets it first and again at the end,
  // leaving no Tilt scheme behind.
  s.reset();
  EXPECT_EQ(s.scheme(), engine::SteeringScheme::TouchButtons);
  EXPECT_EQ(s.tilt_sensitivity(), 2.0f);
  s.set_tilt_sensitivity(7);
  EXPECT_EQ(s.tilt_sensitivity(), 4.0f);
  s.set_tilt_sensitivity(-1);
  EXPECT_EQ(s.tilt_sensitivity(), 0.0f);
  s.set_scheme(engine::SteeringScheme::Tilt);
  EXPECT_EQ(&engine::ControlSettings::instance(), &s);
  EXPECT_EQ(engine::ControlSettings::instance().scheme(), engine::SteeringScheme::Tilt);
  s.reset();
}

}  // namespace
