#pragma once

#include <string>
#include <utility>

#include "engine/platform/Platform.h"

namespace engine {

// The browser back end: store pages open in a new tab (window.open with noopener, the address
// handed over as a string argument, never as script text); quit stops the frame loop and the
// page's script object (window[page_object]) says the game has ended.
class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(std::string page_object) : page_object_(std::move(page_object)) {}

  void quit() override;
  bool quit_requested() const override { return quit_; }
  // navigator.vibrate (phones), or a connected gamepad with a rumble actuator.
  bool can_vibrate() const override;

 protected:
  bool launch_browser(const std::string& url) override;
  void do_vibrate(double seconds, float strength) override;

 private:
  std::string page_object_;
  bool quit_ = false;
};

}  // namespace engine
