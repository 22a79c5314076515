#pragma once

#include <dlfcn.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::test {

// An OpenGL ES 3.0 context through EGL in a hidden GLFW window, for tests that check pixels.
// This test binary links only the renderer, so GLFW is opened at run time; no display (or no
// GLFW) leaves ok() false and the tests skip; why() says what was missing, with GLFW's own
// words when it refused, so a skip (or a failure under CI) can be told apart from a bare display.
class GlTestContext {
 public:
  GlTestContext(int width, int height) : width_(width), height_(height) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      why_ = "no display: run under xvfb-run";
      return;
    }
    // As the game's window asks (DesktopWindow::open): Mesa's GL dispatch thread, so the
    // tests draw through what the game draws through.
    setenv("mesa_glthread", "true", 0);
    lib_ = dlopen("libglfw.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) {
      why_ = std::string("cannot load libglfw.so.3: ") + dlerror();
      return;
    }
    using ErrorFn = void (*)(int, const char*);
    auto on_error = reinterpret_cast<ErrorFn (*)(ErrorFn)>(dlsym(lib_, "glfwSetErrorCallback"));
    if (on_error)
      on_error(
          [](int code, const char* text) { last_error() = std::to_string(code) + " " + text; });
    init_ = reinterpret_cast<decltype(init_)>(dlsym(lib_, "glfwInit"));
    terminate_ = reinterpret_cast<decltype(terminate_)>(dlsym(lib_, "glfwTerminate"));
    hint_ = reinterpret_cast<decltype(hint_)>(dlsym(lib_, "glfwWindowHint"));
    create_ = reinterpret_cast<decltype(create_)>(dlsym(lib_, "glfwCreateWindow"));
    destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(lib_, "glfwDestroyWindow"));
    current_ = reinterpret_cast<decltype(current_)>(dlsym(lib_, "glfwMakeContextCurrent"));
    if (!init_ || !terminate_ || !hint_ || !create_ || !destroy_ || !current_ || !init_()) {
      why_ = "GLFW did not start: " + last_error();
      return;
    }
    hint_(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    hint_(GLFW_CONTEXT_VERSION_MAJOR, 3);
    hint_(GLFW_CONTEXT_VERSION_MINOR, 0);
    hint_(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    hint_(GLFW_VISIBLE, GLFW_FALSE);
    hint_(GLFW_DEPTH_BITS, 24);
    window_ = create_(width, height, "test", nullptr, nullptr);
    if (window_)
      current_(window_);
    else
      why_ = "no OpenGL ES 3.0 context: GLFW said " + last_error();
  }
  ~GlTestContext() {
    if (window_) destroy_(window_);
    if (init_ && terminate_) terminate_();
    if (lib_) dlclose(lib_);
  }
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::string& why() const { return why_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  static std::string& last_error() {
    static std::string text = "nothing";
    return text;
  }

  int width_, height_;
  std::string why_;
  void* lib_ = nullptr;
  int (*init_)() = nullptr;
  void (*terminate_)() = nullptr;
  void (*hint_)(int, int) = nullptr;
  GLFWwindow* (*create_)(int, int, const char*, GLFWmonitor*, GLFWwindow*) = nullptr;
  void (*destroy_)(GLFWwindow*) = nullptr;
  void (*current_)(GLFWwindow*) = nullptr;
  GLFWwindow* window_ = nullptr;
};

}  // namespace engine::test
