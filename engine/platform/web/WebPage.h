#pragma once

#include <emscripten/html5.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/platform/web/mapping/DrawingBuffer.h"

namespace engine {

class UiSystem;

// The page the game runs in: a WebGL2 context on the canvas, the canvas's drawing buffer kept
// at its CSS size times devicePixelRatio (capped), and the browser's input and lifecycle
// turned into what the engine reads:
// - touches go to the UI by touch identifier (one thumb can hold GO while the other steers),
//   the mouse as UiSystem::kMousePointer;
// - keys by their code (arrows/WASD, space, Esc, H), gamepads with the standard mapping;
// - tilt from the device's motion sensor, as degrees of sideways tilt of the held screen;
// - focus: false while the page is hidden, the window is not focused, or a phone is held in
//   portrait (the page shows its "turn your phone" overlay then), or while the browser has taken
//   the WebGL context away (the page says so until it gives a new one). The game pauses on that.
// One per page; the object must outlive every callback (the app keeps it on the heap).
class WebPage {
 public:
  struct Options {
    std::string canvas = "#canvas";
    DrawingBuffer buffer;  // its caps on pixels per CSS pixel and in all
    // The page's script object, window[page_object]: it says whether a phone is held in
    // portrait and hears of the first tilt reading. None on the page: neither happens.
    std::string page_object;
  };

  // Null (with the reason in `error`) when the canvas has no WebGL2.
  static std::unique_ptr<WebPage> open(const Options& options, std::string* error = nullptr);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Pointer events go to `ui` in drawing-buffer pixels, and its screen size follows the buffer.
  void attach_ui(UiSystem* ui);
  // Once per frame before the engine steps: resizes the buffer when the canvas's CSS size or
  // the pixel ratio changed, and writes keys, gamepad, tilt and focus into `input`.
  void poll(InputState& input);

  Vec2 framebuffer_size() const {
    return {static_cast<float>(width_), static_cast<float>(height_)};
  }
  // CSS pixels per drawing-buffer pixel, on each axis.
  Vec2 css_per_pixel() const;
  bool focused() const;
  // Told when the browser takes the canvas's WebGL context away (true), which may happen at
  // any time on a phone, and when it gives a new one (false), current by then: whoever drew
  // lets go of its GL objects on the first and makes them again on the second.
  void on_context(std::function<void(bool lost)> handler) { on_context_ = std::move(handler); }
  bool context_lost() const { return context_lost_; }
  // Whether the device's motion or orientation sensor has reported (tilt steering can work).
  bool has_tilt() const { return tilt_.has_value(); }
  // An orientation reading (DeviceOrientationEvent's beta and gamma, degrees), which the page
  // hands over only when it holds numbers; used while no motion reading has come.
  void orientation(double beta_deg, double gamma_deg);

 private:
  WebPage() = default;
  void bind_events(bool on);
  void resize_if_needed();
  Vec2 to_pixels(double css_x, double css_y) const;
  void lift_everything();

  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL on_motion(int type, const EmscriptenDeviceMotionEvent* e, void* self);
  static EM_BOOL on_focus(int type, const EmscriptenFocusEvent* e, void* self);
  static EM_BOOL on_visibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static EM_BOOL on_context_lost(int type, const void* reserved, void* self);
  static EM_BOOL on_context_restored(int type, const void* reserved, void* self);

  Options options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  UiSystem* ui_ = nullptr;
  int width_ = 0, height_ = 0;  // drawing buffer, pixels
  Vec2 css_{0.0f};              // canvas CSS size
  double ratio_ = 0.0;
  bool window_focused_ = true;
  bool visible_ = true;
  bool context_lost_ = false;
  std::function<void(bool lost)> on_context_;
  bool mouse_down_ = false;
  // Keys by engine::Key, as the key events left them, and those that went down since the last
  // poll (a key pressed and let go between two frames still reads down for one frame).
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> keys_{};
  std::array<bool, kKeys> pressed_{};
  std::optional<float> tilt_;
  bool motion_seen_ = false;  // motion readings (gravity) win over orientation angles
};

}  // namespace engine
