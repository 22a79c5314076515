/*
 * Reads the scheme afresh on each update and sets all four groups from it, so a changed setting
 * shows without any notification.
 */
#include "engine/controls/OnScreenControls.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/ControlSettings.h"

namespace engine {

void OnScreenControls::update() {
  const SteeringScheme s = ControlSettings::instance().scheme();
  buttons->set_active(s == SteeringScheme::TouchButtons);
  wheel->set_active(s == SteeringScheme::SteeringWheel);
  joystick->set_active(s == SteeringScheme::Joystick);
  pedals->set_active(s != SteeringScheme::Joystick);
}

}  // namespace engine
