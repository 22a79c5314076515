#pragma once

#include <string>

#include "engine/platform/Platform.h"

namespace engine {

// The desktop back end: web pages open in the user's browser through a launcher (xdg-open),
// started with an argument vector (never a shell, so an address cannot become a command) in a
// session of its own, and never waited for on the game's thread: a launcher that takes seconds
// must not freeze the frame. Quit ends the loop. It cannot vibrate: GLFW 3.3 reads gamepads but
// has no rumble, so can_vibrate() stays false and the game hides its vibration switch.
class DesktopPlatform final : public Platform {
 public:
  explicit DesktopPlatform(std::string launcher = "xdg-open") : launcher_(std::move(launcher)) {}

  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }

 protected:
  // True once the launcher started; what it does with the address is its own affair.
  bool launch_browser(const std::string& url) override;

 private:
  std::string launcher_;
  bool quit_ = false;
};

}  // namespace engine
