#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace engine {

// The keys the engine reads. Escape and H carry no meaning here: the game gives them one.
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, H, Count };

// One gamepad in the standard layout. Sticks are -1..1 with +y pushed forward; triggers 0..1.
struct GamepadState {
  bool connected = false;
  float left_x = 0.0f;
  float left_y = 0.0f;
  float left_trigger = 0.0f;
  float right_trigger = 0.0f;
  bool south = false;  // A / cross
  bool east = false;   // B / circle
  bool north = false;  // Y / triangle
  bool start = false;  // Start / options
};

// The raw input of this frame as the platform back end fills it (window events, the browser's
// device orientation). Process-wide: there is one set of devices.
class InputState {
 public:
  static InputState& current();

  bool key(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
  void set_key(Key k, bool down) { keys_[static_cast<std::size_t>(k)] = down; }

  const GamepadState& gamepad() const { return gamepad_; }
  GamepadState& gamepad() { return gamepad_; }

  // Sideways tilt of the device in degrees, positive with the right edge lowered (a wheel
  // turned right); absent where the device has no orientation sensor.
  const std::optional<float>& tilt_degrees() const { return tilt_; }
  void set_tilt_degrees(std::optional<float> degrees) { tilt_ = degrees; }

  // Whether the game's window or page has the player's attention (false while another window
  // has focus or the page is hidden). Starts true: a back end without the notion never loses it.
  bool focused() const { return focused_; }
  void set_focused(bool focused) { focused_ = focused; }

  void clear();

 private:
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
  GamepadState gamepad_;
  std::optional<float> tilt_;
  bool focused_ = true;
};

}  // namespace engine
