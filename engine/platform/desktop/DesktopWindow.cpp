#include "engine/platform/desktop/DesktopWindow.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
DesktopWindow* self(GLFWwindow* w) {
  return static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
}
}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Options& o, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<DesktopWindow>();
  };
  // Mesa's drivers can run each GL call's work on a thread of their own, the game's thread only
  // queueing the call. Under llvmpipe that work is the vertex stage and the binning of every
  // triangle, over half of the driving frame's main thread, which the game's step and input
  // then wait behind (bench/results/). The driver reads this when the context is made; a value the
  // player set is kept (mesa_glthread=false turns it off), and other drivers ignore it.
  setenv("mesa_glthread", "true", 0);
  // Mesa would then say on stderr, at every start, that the environment changed the option
  // ("ATTENTION: ..."); "silent" keeps that line out. A MESA_DEBUG the player set is kept.
  setenv("MESA_DEBUG", "silent", 0);
#ifdef __GLIBC__
  // That thread's allocations (the driver's data for the scenes it bins) would come from a
  // malloc arena of its own, which raises the driving frame's peak: one arena for every thread
  // of the process.
  mallopt(M_ARENA_MAX, 1);
#endif
  if (!glfwInit()) return fail("no display (GLFW could not initialise)");
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, 0);
  GLFWmonitor* monitor = o.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  int w = o.width, h = o.height;
  if (monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    w = mode->width;
    h = mode->height;
  }
  // The platform's own context first (GLX on X11, EGL on Wayland), then EGL. Under Mesa's
  // software driver on X11 the GLX context hands each frame to the X server through shared
  // memory, where EGL writes it down the server's socket, which costs a bare frame several
  // times over (bench/results/). A driver whose GLX cannot make an OpenGL ES context gets EGL.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
  GLFWwindow* window = glfwCreateWindow(w, h, o.title.c_str(), monitor, nullptr);
  if (!window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(w, h, o.title.c_str(), monitor, nullptr);
  }
  if (!window) {
    glfwTerminate();
    return fail("no OpenGL ES 3.0 context (neither the platform's own nor EGL)");
  }
  std::unique_ptr<DesktopWindow> win(new DesktopWindow());
  win->window_ = window;
  win->fullscreen_ = monitor != nullptr;
  win->windowed_size_[0] = o.width;
  win->windowed_size_[1] = o.height;
  glfwSetWindowUserPointer(window, win.get());
  glfwMakeContextCurrent(window);
  glfwSwapInterval(o.vsync ? 1 : 0);
  glfwSetKeyCallback(window, on_key);
  glfwSetMouseButtonCallback(window, on_mouse_button);
  glfwSetCursorPosCallback(window, on_cursor);
  glfwSetWindowFocusCallback(window, on_focus);
  glfwSetFramebufferSizeCallback(window, on_framebuffer);
  return win;
}

DesktopWindow::~DesktopWindow() {
  if (window_) glfwDestroyWindow(window_);
  glfwTerminate();
}

void DesktopWindow::poll_events() {
  pressed_.fill(false);
  glfwPollEvents();
}

void DesktopWindow::swap_buffers() {
  glfwSwapBuffers(window_);
}

bool DesktopWindow::should_close() const {
  return glfwWindowShouldClose(window_);
}

void DesktopWindow::request_close() {
  glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

Vec2 DesktopWindow::framebuffer_size() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 DesktopWindow::window_size() const {
  int w = 0, h = 0;
  glfwGetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopWindow::set_fullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    glfwGetWindowPos(window_, &windowed_pos_[0], &windowed_pos_[1]);
    glfwGetWindowSize(window_, &windowed_size_[0], &windowed_size_[1]);
    GLFWmonitor* m = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr;
    if (!mode) return;
    glfwSetWindowMonitor(window_, m, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(window_, nullptr, windowed_pos_[0], windowed_pos_[1], windowed_size_[0],
                         windowed_size_[1], 0);
  }
  fullscreen_ = on;
}

void DesktopWindow::set_vsync(bool on) {
  glfwSwapInterval(on ? 1 : 0);
}

void DesktopWindow::attach_ui(UiSystem* ui) {
  ui_ = ui;
  if (ui_) ui_->set_screen_size(framebuffer_size());
}

bool DesktopWindow::key_down(int key) const {
  return key >= 0 && key < static_cast<int>(keys_.size()) && keys_[static_cast<std::size_t>(key)];
}

bool DesktopWindow::key_pressed(int key) const {
  return key >= 0 && key < static_cast<int>(pressed_.size()) &&
         pressed_[static_cast<std::size_t>(key)];
}

DesktopWindow::Gamepad DesktopWindow::gamepad() const {
  Gamepad out;
  for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST; ++j) {
    GLFWgamepadstate state;
    if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &state)) continue;
    out.connected = true;
    for (std::size_t b = 0; b < out.buttons.size(); ++b) out.buttons[b] = state.buttons[b];
    for (std::size_t a = 0; a < out.axes.size(); ++a) out.axes[a] = state.axes[a];
    break;
  }
  return out;
}

Vec2 DesktopWindow::to_pixels(double x, double y) const {
  const Vec2 ws = window_size(), fs = framebuffer_size();
  const float kx = ws.x > 0 ? fs.x / ws.x : 1.0f, ky = ws.y > 0 ? fs.y / ws.y : 1.0f;
  return {static_cast<float>(x) * kx, static_cast<float>(y) * ky};
}

void DesktopWindow::on_key(GLFWwindow* w, int key, int, int action, int) {
  DesktopWindow* d = self(w);
  if (!d || key < 0 || key >= static_cast<int>(d->keys_.size())) return;
  const auto k = static_cast<std::size_t>(key);
  if (action == GLFW_PRESS) {
    d->keys_[k] = true;
    d->pressed_[k] = true;
  } else if (action == GLFW_RELEASE) {
    d->keys_[k] = false;
  }
}

void DesktopWindow::on_mouse_button(GLFWwindow* w, int button, int action, int) {
  DesktopWindow* d = self(w);
  if (!d || button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  d->mouse_ = d->to_pixels(x, y);
  d->mouse_down_ = action == GLFW_PRESS;
  if (!d->ui_) return;
  if (action == GLFW_PRESS) d->ui_->pointer_down(UiSystem::kMousePointer, d->mouse_);
  if (action == GLFW_RELEASE) d->ui_->pointer_up(UiSystem::kMousePointer, d->mouse_);
}

void DesktopWindow::on_cursor(GLFWwindow* w, double x, double y) {
  DesktopWindow* d = self(w);
  if (!d) return;
  d->mouse_ = d->to_pixels(x, y);
  if (d->ui_ && d->mouse_down_) d->ui_->pointer_move(UiSystem::kMousePointer, d->mouse_);
}

void DesktopWindow::on_focus(GLFWwindow* w, int focused) {
  DesktopWindow* d = self(w);
  if (!d) return;
  d->focused_ = focused == GLFW_TRUE;
  if (!d->focused_) {
    // Keys held while focus leaves never get their release: drop them, and lift the pointer.
    d->keys_.fill(false);
    d->mouse_down_ = false;
    if (d->ui_) d->ui_->cancel_pointers();
  }
  d->on_focus_changed.raise(d->focused_);
}

void DesktopWindow::on_framebuffer(GLFWwindow* w, int width, int height) {
  DesktopWindow* d = self(w);
  if (!d) return;
  if (d->ui_) d->ui_->set_screen_size({static_cast<float>(width), static_cast<float>(height)});
  d->on_resize.raise(width, height);
}

}  // namespace engine
