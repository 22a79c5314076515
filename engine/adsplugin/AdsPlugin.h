#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/adsplugin/AdFormat.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

// What the game asks of an advertising plug-in: start with the user's consent, then load and
// show interstitials, banners by unit id, the medium rectangle and rewarded videos. The plug-in
// is one scene object that keeps itself across scene loads; the game finds it by type.
//
// The contract every implementation gets from this base:
// - nothing loads or shows before start(); such calls are ignored (logged once per operation);
// - the consent flag decides whether adverts may be personalised, and a change takes effect at
//   once (a player who says no is not tracked until the next launch);
// - the consent is logged on a line that holds nothing but the flag (consent_log_line()).
class AdsPlugin : public Behaviour {
 public:
  // Raised when a rewarded video is closed after it was watched to the end; never for one
  // closed early. Process-wide, like the game's other notifications: subscribers add their
  // handler when activated and remove it when deactivated.
  static Event<>& rewarded_video_completed();
  // "true" or "false": no unit id, device or user data ever goes into the log with it.
  static std::string consent_log_line(bool consent);

  void awake() override;

  // The plug-in's start below is an overload beside the lifecycle hook, not a replacement.
  using Behaviour::start;
  // Hands the consent over, starts the service and then calls `on_started` (the game loads its
  // adverts from there). A second start is ignored; use set_consent to change the answer.
  void start(bool user_consent, std::function<void()> on_started = {});
  bool started() const { return started_; }
  void set_consent(bool user_consent);
  bool consent() const { return consent_; }
  // Whether adverts may use personal data: the consent, and an implementation that has any.
  bool personalised() const { return consent_ && supports_personalised_ads(); }

  void load_interstitial(std::string_view unit);
  // With `show_after_loading`, an interstitial still loading is shown when it arrives.
  void show_interstitial(std::string_view unit, bool show_after_loading = false);
  bool is_interstitial_loaded(std::string_view unit) const;

  // Creates the banner of that unit (or moves an existing one) and requests an advert for it.
  void load_banner(std::string_view unit, AdSize size, AdPosition position);
  void load_adaptive_banner(std::string_view unit, AdPosition position);
  // Nothing happens for a unit that has no banner.
  void show_banner(std::string_view unit);
  void hide_banner(std::string_view unit);
  bool is_banner_loaded(std::string_view unit) const;
  bool is_banner_visible(std::string_view unit) const;

  // The medium rectangle: one banner of `unit` in the medium-rectangle size.
  void request_rectangle(std::string_view unit, AdPosition position);
  void show_rectangle();
  void hide_rectangle();
  bool is_rectangle_loaded() const;
  bool is_rectangle_visible() const;

  void load_rewarded(std::string_view unit);
  // Nothing is shown and nothing is paid when no video of that unit is loaded.
  void show_rewarded(std::string_view unit);
  bool is_rewarded_loaded(std::string_view unit) const;

  // An interstitial or a rewarded video covers the screen.
  virtual bool is_showing_fullscreen() const = 0;

 protected:
  virtual bool supports_personalised_ads() const = 0;
  virtual void on_started() {}
  virtual void on_consent_changed() {}

  virtual void do_load_interstitial(std::string_view unit) = 0;
  virtual void do_show_interstitial(std::string_view unit, bool show_after_loading) = 0;
  virtual bool do_is_interstitial_loaded(std::string_view unit) const = 0;
  virtual void do_load_banner(std::string_view unit, AdSize size, AdPosition position) = 0;
  virtual void do_show_banner(std::string_view unit, bool visible) = 0;
  virtual bool do_is_banner_loaded(std::string_view unit) const = 0;
  virtual bool do_is_banner_visible(std::string_view unit) const = 0;
  virtual void do_request_rectangle(std::string_view unit, AdPosition position) = 0;
  virtual void do_show_rectangle(bool visible) = 0;
  virtual bool do_is_rectangle_loaded() const = 0;
  virtual bool do_is_rectangle_visible() const = 0;
  virtual void do_load_rewarded(std::string_view unit) = 0;
  virtual void do_show_rewarded(std::string_view unit) = 0;
  virtual bool do_is_rewarded_loaded(std::string_view unit) const = 0;

 private:
  bool ready(std::string_view operation);

  bool started_ = false;
  bool consent_ = false;
  std::set<std::string, std::less<>> refused_before_start_;
};

}  // namespace engine
