#include "engine/platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/platform/web/mapping/WebInputMapping.h"
#include "engine/ui/UiSystem.h"

// The page's own state, kept by its script object (window[Options::page_object]): whether a phone
// is held in portrait, with the "turn your phone" overlay up; the screen's rotation in degrees.
// clang-format off: the bodies are JavaScript, which clang-format would mangle
EM_JS(int, sw_web_portrait, (const char* page_object), {
  const page = window[UTF8ToString(page_object)];
  return (page && page.portrait) ? 1 : 0;
});
EM_JS(int, sw_web_screen_angle, (), {
  const o = screen.orientation;
  if (o && typeof o.angle == 'number') return o.angle;
  return typeof window.orientation == 'number' ? (window.orientation + 360) % 360 : 0;
});
EM_JS(void, sw_web_context_lost, (const char* page_object, int lost), {
  const page = window[UTF8ToString(page_object)];
  if (page) page.contextLost(!!lost);
});
EM_JS(void, sw_web_tilt_seen, (const char* page_object), {
  const page = window[UTF8ToString(page_object)];
  if (page) page.tiltSeen();
});
// Emscripten's own deviceorientation callback turns a missing angle into 0, which would read
// as a level phone on a laptop that has no sensor: this one passes on only real numbers.
EM_JS(void, sw_web_listen_orientation, (int on), {
  if (Module.swOrientationListener)
    window.removeEventListener('deviceorientation', Module.swOrientationListener, true);
  Module.swOrientationListener = null;
  if (!on) return;
  Module.swOrientationListener = function(e) {
    if (typeof e.beta == 'number' && typeof e.gamma == 'number' && isFinite(e.beta) &&
        isFinite(e.gamma))
      _sw_web_orientation(e.beta, e.gamma);
  };
  window.addEventListener('deviceorientation', Module.swOrientationListener, true);
});
// clang-format on

namespace engine {

namespace {

constexpr int kTouchPointerBase = 1000;  // UI pointer ids of touches: 1000 + the touch identifier
WebPage* g_page = nullptr;               // the one page, for the orientation listener

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sw_web_orientation(double beta, double gamma) {
  if (g_page) g_page->orientation(beta, gamma);
}

std::unique_ptr<WebPage> WebPage::open(const Options& o, std::string* error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx =
      emscripten_webgl_create_context(o.canvas.c_str(), &attrs);
  if (ctx <= 0) {
    if (error) *error = "this browser offers no WebGL2 on the canvas";
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::unique_ptr<WebPage> page(new WebPage());
  page->options_ = o;
  page->context_ = ctx;
  page->bind_events(true);
  EmscriptenVisibilityChangeEvent vis;
  if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS)
    page->visible_ = !vis.hidden;
  page->resize_if_needed();
  return page;
}

// Every handler the page takes, set (on) or cleared (off) from the one list, so none outlives
// the page with a pointer to it.
void WebPage::bind_events(bool on) {
  WebPage* self = on ? this : nullptr;
  const char* canvas = options_.canvas.c_str();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, self, EM_TRUE, on ? on_key : nullptr);
  emscripten_set_keyup_callback(window, self, EM_TRUE, on ? on_key : nullptr);
  emscripten_set_mousedown_callback(canvas, self, EM_TRUE, on ? on_mouse : nullptr);
  // Moves and releases are followed on the window, so a drag that leaves the canvas ends.
  emscripten_set_mousemove_callback(window, self, EM_TRUE, on ? on_mouse : nullptr);
  emscripten_set_mouseup_callback(window, self, EM_TRUE, on ? on_mouse : nullptr);
  emscripten_set_touchstart_callback(canvas, self, EM_TRUE, on ? on_touch : nullptr);
  emscripten_set_touchmove_callback(canvas, self, EM_TRUE, on ? on_touch : nullptr);
  emscripten_set_touchend_callback(canvas, self, EM_TRUE, on ? on_touch : nullptr);
  emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, on ? on_touch : nullptr);
  emscripten_set_devicemotion_callback(self, EM_TRUE, on ? on_motion : nullptr);
  emscripten_set_blur_callback(window, self, EM_TRUE, on ? on_focus : nullptr);
  emscripten_set_focus_callback(window, self, EM_TRUE, on ? on_focus : nullptr);
  emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? on_visibility : nullptr);
  // Handled (the callbacks answer true, which prevents the default), so the browser gives the
  // canvas a new context once it can.
  emscripten_set_webglcontextlost_callback(canvas, self, EM_TRUE, on ? on_context_lost : nullptr);
  emscripten_set_webglcontextrestored_callback(canvas, self, EM_TRUE,
                                               on ? on_context_restored : nullptr);
  g_page = self;
  sw_web_listen_orientation(on ? 1 : 0);
}

WebPage::~WebPage() {
  bind_events(false);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebPage::attach_ui(UiSystem* ui) {
  ui_ = ui;
  if (ui_) ui_->set_screen_size(framebuffer_size());
}

void WebPage::orientation(double beta_deg, double gamma_deg) {
  if (motion_seen_) return;
  const bool first = !tilt_;
  tilt_ = WebInputMapping::tilt_from_orientation(beta_deg, gamma_deg, sw_web_screen_angle());
  if (first) sw_web_tilt_seen(options_.page_object.c_str());
}

void WebPage::resize_if_needed() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(options_.canvas.c_str(), &w, &h);
  const double ratio = emscripten_get_device_pixel_ratio();
  const Vec2 css{static_cast<float>(w), static_cast<float>(h)};
  if (css == css_ && ratio == ratio_ && width_ > 0) return;
  css_ = css;
  ratio_ = ratio;
  const auto size = options_.buffer.size_for(css, ratio);
  width_ = size[0];
  height_ = size[1];
  emscripten_set_canvas_element_size(options_.canvas.c_str(), width_, height_);
  if (ui_) ui_->set_screen_size(framebuffer_size());
}

Vec2 WebPage::to_pixels(double css_x, double css_y) const {
  const float kx = css_.x > 0 ? static_cast<float>(width_) / css_.x : 1.0f;
  const float ky = css_.y > 0 ? static_cast<float>(height_) / css_.y : 1.0f;
  return {static_cast<float>(css_x) * kx, static_cast<float>(css_y) * ky};
}

Vec2 WebPage::css_per_pixel() const {
  return {width_ > 0 ? css_.x / static_cast<float>(width_) : 1.0f,
          height_ > 0 ? css_.y / static_cast<float>(height_) : 1.0f};
}

bool WebPage::focused() const {
  return visible_ && window_focused_ && !context_lost_ &&
         !sw_web_portrait(options_.page_object.c_str());
}

void WebPage::lift_everything() {
  // Keys and the mouse button held while the page goes away never get their release. Fingers
  // stay: one still on the glass when play resumes keeps holding its control, and every touch
  // event lists the fingers still down (on_touch drops the others), so the tap on Resume
  // clears any that left unseen.
  keys_.fill(false);
  mouse_down_ = false;
  if (ui_) ui_->cancel_pointer(UiSystem::kMousePointer);
}

void WebPage::poll(InputState& input) {
  resize_if_needed();
  const bool focus = focused();
  if (!focus && input.focused()) lift_everything();
  input.set_focused(focus);
  for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k)
    input.set_key(static_cast<Key>(k), keys_[k] || pressed_[k]);
  pressed_.fill(false);
  input.set_tilt_degrees(tilt_);

  // The first gamepad with the standard mapping (buttons and axes in the W3C order).
  GamepadState& pad = input.gamepad();
  pad = GamepadState{};
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int n = emscripten_get_num_gamepads();
  for (int i = 0; i < n && !pad.connected; ++i) {
    EmscriptenGamepadEvent g;
    if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
    const auto axes = static_cast<std::size_t>(std::clamp(g.numAxes, 0, 64));
    const auto buttons = static_cast<std::size_t>(std::clamp(g.numButtons, 0, 64));
    std::array<bool, 64> pressed{};
    for (std::size_t b = 0; b < buttons; ++b) pressed[b] = g.digitalButton[b];
    pad = WebInputMapping::standard_gamepad(g.mapping, std::span(g.axis, axes),
                                            std::span(g.analogButton, buttons),
                                            std::span(pressed.data(), buttons));
  }
}

EM_BOOL WebPage::on_key(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* self = static_cast<WebPage*>(user);
  const Key k = WebInputMapping::key_for_code(e->code);
  if (k == Key::Count) return EM_FALSE;  // the browser keeps its own keys (reload, tab, ...)
  const auto i = static_cast<std::size_t>(k);
  self->keys_[i] = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (self->keys_[i]) self->pressed_[i] = true;
  return EM_TRUE;  // no page scrolling by arrows or space
}

EM_BOOL WebPage::on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<WebPage*>(user);
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  // Window coordinates: the page lays the canvas over the whole viewport from its top left.
  const Vec2 p = self->to_pixels(e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    self->mouse_down_ = true;
    if (self->ui_) self->ui_->pointer_down(UiSystem::kMousePointer, p);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (!self->mouse_down_) return EM_FALSE;
    self->mouse_down_ = false;
    if (self->ui_) self->ui_->pointer_up(UiSystem::kMousePointer, p);
  } else if (self->mouse_down_) {
    if (self->ui_) self->ui_->pointer_move(UiSystem::kMousePointer, p);
  }
  return EM_FALSE;
}

EM_BOOL WebPage::on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<WebPage*>(user);
  if (!self->ui_) return EM_TRUE;
  // The event lists every finger on the glass: a pointer of a touch no longer among them
  // ended while the page was not listening (hidden, turned), and lifts without clicking.
  for (const int id : self->ui_->pointer_ids()) {
    if (id < kTouchPointerBase) continue;
    bool down = false;
    for (int i = 0; i < e->numTouches && !down; ++i)
      down = kTouchPointerBase + static_cast<int>(e->touches[i].identifier) == id;
    if (!down) self->ui_->cancel_pointer(id);
  }
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int id = kTouchPointerBase + static_cast<int>(t.identifier);
    const Vec2 p = self->to_pixels(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        self->ui_->pointer_down(id, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        self->ui_->pointer_move(id, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        self->ui_->pointer_up(id, p);
        break;
      default:
        // A cancelled touch lifts without clicking: the system took it (a call, a gesture).
        self->ui_->cancel_pointer(id);
        break;
    }
  }
  return EM_TRUE;  // no emulated mouse events, no scrolling or zoom by the finger
}

EM_BOOL WebPage::on_motion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
  auto* self = static_cast<WebPage*>(user);
  if (!(e->supportedFields &
        EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
    return EM_FALSE;
  const bool first = !self->tilt_;
  const auto tilt = WebInputMapping::tilt_from_gravity(
      e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
      e->accelerationIncludingGravityZ, sw_web_screen_angle());
  if (!tilt) return EM_FALSE;  // zeros from a browser without the sensor
  self->tilt_ = tilt;
  self->motion_seen_ = true;
  if (first) sw_web_tilt_seen(self->options_.page_object.c_str());
  return EM_FALSE;
}

EM_BOOL WebPage::on_focus(int type, const EmscriptenFocusEvent*, void* user) {
  auto* self = static_cast<WebPage*>(user);
  self->window_focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
  return EM_FALSE;
}

EM_BOOL WebPage::on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  auto* self = static_cast<WebPage*>(user);
  self->visible_ = !e->hidden;
  return EM_FALSE;
}

EM_BOOL WebPage::on_context_lost(int, const void*, void* user) {
  auto* self = static_cast<WebPage*>(user);
  Log::warning("web: the WebGL context was lost; the game waits for a new one");
  self->context_lost_ = true;
  if (self->on_context_) self->on_context_(true);
  sw_web_context_lost(self->options_.page_object.c_str(), 1);
  return EM_TRUE;
}

EM_BOOL WebPage::on_context_restored(int, const void*, void* user) {
  auto* self = static_cast<WebPage*>(user);
  Log::info("web: the WebGL context is back");
  emscripten_webgl_make_context_current(self->context_);
  if (self->on_context_) self->on_context_(false);
  self->context_lost_ = false;
  sw_web_context_lost(self->options_.page_object.c_str(), 0);
  return EM_TRUE;
}

}  // namespace engine
