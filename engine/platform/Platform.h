#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the machine it runs on, beyond the frame: opening a web page, quitting,
// and whether it runs as a developer build. Each back end (headless, desktop, browser)
// implements it; the game reaches it through Platform::current().
class Platform {
 public:
  virtual ~Platform();

  // Opens `url` in the user's browser, without a shell. Returns false (and logs why) when the
  // address is refused by the store-address rule or the browser could not be started.
  bool open_url(std::string_view url);
  // Ends the program at the end of the current frame.
  virtual void quit() = 0;
  virtual bool quit_requested() const = 0;

  // The developer flag the game's "inside the editor" checks read; off unless an app sets it.
  bool inside_editor() const { return inside_editor_; }
  void set_inside_editor(bool on) { inside_editor_ = on; }

  // Only https addresses on this host are opened; the game names its store's host. Until it
  // does the host is empty and nothing is opened.
  const std::string& store_host() const { return store_host_; }
  void set_store_host(std::string host) { store_host_ = std::move(host); }
  // Builds "https://<store host><path>?<query>" (query left off when empty).
  std::string store_url(std::string_view path, std::string_view query) const;
  // Whether `url` is an https address on the store host with nothing that could smuggle in
  // another host or a command (credentials, ports, spaces, control characters).
  bool is_allowed_url(std::string_view url) const;

  // Whether this machine can vibrate: a phone's motor or a gamepad's rumble. May change while
  // the program runs (a gamepad plugged in).
  virtual bool can_vibrate() const { return false; }
  // A short vibration of `seconds` at `strength` 0 to 1, where can_vibrate(); otherwise nothing.
  // Counted in vibrations_asked() either way.
  void vibrate(double seconds, float strength);
  int vibrations_asked() const { return vibrations_asked_; }

  static Platform* current();

 protected:
  Platform();
  virtual bool launch_browser(const std::string& url) = 0;
  virtual void do_vibrate(double /*seconds*/, float /*strength*/) {}

 private:
  std::string store_host_;
  bool inside_editor_ = false;
  int vibrations_asked_ = 0;
};

// The headless back end: records what was opened and whether quit was asked for. It says it can
// vibrate (unless told otherwise), so the game's vibration switch and calls can be tested.
class HeadlessPlatform final : public Platform {
 public:
  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  bool can_vibrate() const override { return can_vibrate_; }
  void set_can_vibrate(bool on) { can_vibrate_ = on; }
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  bool launch_browser(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }

 private:
  bool quit_ = false;
  bool can_vibrate_ = true;
  std::vector<std::string> opened_;
};

}  // namespace engine
