/*
 * Keeps one shared settings object, built on first use; reset() overwrites it in place, so
 * references from instance() stay valid.
 */
#include "engine/vehicle/ControlSettings.h"

#include <algorithm>

namespace engine {

ControlSettings& ControlSettings::instance() {
  static ControlSettings settings;
  return settings;
}

void ControlSettings::set_tilt_sensitivity(float sensitivity) {
  sensitivity_ = std::clamp(sensitivity, 0.0f, kMaxTiltSensitivity);
}

void ControlSettings::reset() {
  *this = ControlSettings();
}

}  // namespace engine
