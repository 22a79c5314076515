#include "engine/platform/web/mapping/WebInputMapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kGravity = 9.81;  // m/s^2
constexpr double kRadians = std::numbers::pi / 180.0;

}  // namespace

Key WebInputMapping::key_for_code(std::string_view code) {
  struct Entry {
    std::string_view code;
    Key key;
  };
  static constexpr Entry kKeys[] = {
      {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"KeyW", Key::W},         {"KeyA", Key::A},
      {"KeyS", Key::S},           {"KeyD", Key::D},         {"Space", Key::Space},
      {"Escape", Key::Escape},    {"KeyH", Key::H},
  };
  for (const Entry& e : kKeys)
    if (code == e.code) return e.key;
  return Key::Count;
}

GamepadState WebInputMapping::standard_gamepad(std::string_view mapping,
                                               std::span<const double> axes,
                                               std::span<const double> values,
                                               std::span<const bool> pressed) {
  // The standard layout has 4 axes and 17 buttons; Start (9) is the highest one read here.
  GamepadState pad;
  if (mapping != "standard" || axes.size() < 2 || values.size() < 10 || pressed.size() < 10)
    return pad;
  const auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  const auto axis = [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); };
  pad.connected = true;
  pad.left_x = axis(axes[0]);
  pad.left_y = axis(-axes[1]);
  pad.left_trigger = unit(values[6]);
  pad.right_trigger = unit(values[7]);
  pad.south = pressed[0];
  pad.east = pressed[1];
  pad.north = pressed[3];
  pad.start = pressed[9];
  return pad;
}

std::optional<float> WebInputMapping::tilt_from_gravity(double gx, double gy, double gz,
                                                        int angle_deg) {
  const double g = std::sqrt(gx * gx + gy * gy + gz * gz);
  if (!(g > 0.2 * kGravity)) return std::nullopt;
  // The screen's rightward direction in device axes; the reaction to gravity points up, so it
  // runs against that direction when the right edge is lowered.
  const double a = angle_deg * kRadians;
  const double along_right = gx * std::cos(a) - gy * std::sin(a);
  const double s = std::clamp(-along_right / g, -1.0, 1.0);
  return static_cast<float>(std::asin(s) / kRadians);
}

float WebInputMapping::tilt_from_orientation(double beta_deg, double gamma_deg, int angle_deg) {
  // The earth's up in device axes for the Z-X'-Y'' angles the event reports (alpha, the
  // heading, does not change it).
  const double b = beta_deg * kRadians, c = gamma_deg * kRadians;
  const double up_x = -std::cos(b) * std::sin(c), up_y = std::sin(b),
               up_z = std::cos(b) * std::cos(c);
  return *tilt_from_gravity(up_x * kGravity, up_y * kGravity, up_z * kGravity, angle_deg);
}

}  // namespace engine
