#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct GLFWwindow;

namespace engine {

class UiSystem;

// The desktop window: GLFW with an OpenGL ES 3.0 context (the same API the browser's WebGL2
// offers), made by the platform's own means or else through EGL; mouse as the UI pointer, keyboard
// and gamepad state, focus and resize notifications. One window per process.
class DesktopWindow {
 public:
  struct Options {
    int width = 1280, height = 720;  // window size in screen coordinates
    bool fullscreen = false;
    bool vsync = true;
    bool visible = true;
    std::string title;  // the app names its window
  };
  // The first connected gamepad with a standard mapping, GLFW's button and axis order.
  struct Gamepad {
    bool connected = false;
    std::array<bool, 15> buttons{};
    std::array<float, 6> axes{};  // sticks -1..1, triggers -1 (released) .. 1
  };

  // Null (with the reason in `error`) when there is no display or no ES 3 context.
  static std::unique_ptr<DesktopWindow> open(const Options& options, std::string* error = nullptr);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Handles pending events (input, resize, focus, close); call once per frame.
  void poll_events();
  void swap_buffers();
  bool should_close() const;
  void request_close();

  // Drawable size in pixels (larger than the window size on HiDPI screens).
  Vec2 framebuffer_size() const;
  Vec2 window_size() const;
  bool focused() const { return focused_; }
  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void set_vsync(bool on);

  // Pointer events go to `ui` (mouse as pointer kMousePointer, in framebuffer pixels) and its
  // screen size follows the framebuffer; null detaches.
  void attach_ui(UiSystem* ui);

  // Keyboard state by GLFW key code (GLFW_KEY_*): held now, and went down since the last poll.
  bool key_down(int key) const;
  bool key_pressed(int key) const;
  Gamepad gamepad() const;
  Vec2 mouse_position() const { return mouse_; }  // framebuffer pixels
  bool mouse_down() const { return mouse_down_; }

  Event<bool> on_focus_changed;  // false when the window lost focus: the game pauses
  Event<int, int> on_resize;     // new framebuffer size, pixels

  GLFWwindow* handle() const { return window_; }

 private:
  DesktopWindow() = default;
  static void on_key(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void on_mouse_button(GLFWwindow* w, int button, int action, int mods);
  static void on_cursor(GLFWwindow* w, double x, double y);
  static void on_focus(GLFWwindow* w, int focused);
  static void on_framebuffer(GLFWwindow* w, int width, int height);
  Vec2 to_pixels(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  UiSystem* ui_ = nullptr;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool mouse_down_ = false;
  Vec2 mouse_{0.0f};
  int windowed_pos_[2] = {0, 0}, windowed_size_[2] = {1280, 720};
  std::array<bool, 512> keys_{};
  std::array<bool, 512> pressed_{};
};

}  // namespace engine
