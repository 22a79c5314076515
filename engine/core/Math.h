#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#define GLM_FORCE_XYZW_ONLY
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

// World axes: +Y is up, an object's forward is its local -Z and its right is local +X
// (right-handed, as the renderer and the physics world use). Lengths are metres.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat identity_quat() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
// Rotation from Euler angles in degrees (pitch about X, yaw about Y, roll about Z).
inline Quat euler_degrees(float pitch, float yaw, float roll) {
  return Quat(glm::radians(Vec3(pitch, yaw, roll)));
}
// Yaw in degrees of a forward direction, measured about +Y from -Z.
inline float yaw_degrees_of(const Vec3& dir) {
  return glm::degrees(std::atan2(-dir.x, -dir.z));
}

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Color&) const = default;
  Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
};

// A colour from 0xRRGGBB, opaque.
constexpr Color hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
}

// A 0..1 channel as the 0..255 byte a GPU vertex or texel stores, rounded to the nearest.
inline std::uint8_t unit_to_byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace engine
