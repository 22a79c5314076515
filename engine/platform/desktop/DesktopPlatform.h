#pragma once

#include "engine/platform/Platform.h"

namespace engine {

// The desktop back end: web pages open in the user's browser through xdg-open, started with an
// argument vector (never a shell, so an address cannot become a command); quit ends the loop.
class DesktopPlatform final : public Platform {
 public:
  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }

 protected:
  bool launch_browser(const std::string& url) override;

 private:
  bool quit_ = false;
};

}  // namespace engine
