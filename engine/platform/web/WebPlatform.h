#pragma once

#include "engine/platform/Platform.h"

namespace engine {

// The browser back end: store pages open in a new tab (window.open with noopener, the address
// handed over as a string argument, never as script text); quit stops the frame loop and the
// page says the game has ended.
class WebPlatform final : public Platform {
 public:
  void quit() override;
  bool quit_requested() const override { return quit_; }
  // navigator.vibrate (phones), or a connected gamepad with a rumble actuator.
  bool can_vibrate() const override;

 protected:
  bool launch_browser(const std::string& url) override;
  void do_vibrate(double seconds, float strength) override;

 private:
  bool quit_ = false;
};

}  // namespace engine
