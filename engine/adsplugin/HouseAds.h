#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/adsplugin/AdsPlugin.h"
#include "engine/adsplugin/HouseAdsCanvas.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

// Our own advertising plug-in: adverts for the game itself, drawn with the engine's widgets,
// with no ads service behind them. Loading is simulated with a fixed delay, so a run is
// deterministic at a fixed frame step. Every delay counts real (unscaled) seconds, so adverts
// go on loading, counting down and closing while the game is frozen at time scale 0.
//
// - An interstitial covers the screen; its close button shows a countdown and can be pressed
//   once `interstitial_close_after` seconds have passed.
// - A rewarded "video" covers the screen with a countdown of `rewarded_seconds`; closed after
//   the countdown it raises AdsPlugin::rewarded_video_completed(), closed earlier it pays
//   nothing. A close before the end asks first: the message says the reward comes only at the
//   end, and a second close shuts it; then a notice says for `notice_seconds` that nothing was
//   given.
// - After every close the next advert of the same unit starts loading.
// - A banner asked to show while its advert is loading appears when the load completes.
// House adverts never use personal data, whatever the consent says.
class HouseAds : public AdsPlugin {
 public:
  // Real seconds.
  struct Timing {
    double load_seconds = 1.5;
    double interstitial_close_after = 3.0;
    double rewarded_seconds = 5.0;
    double notice_seconds = 3.0;
  };

  // What the adverts say: the game names itself and what it offers. The full-screen panel shows
  // `title` over the interstitial's or the rewarded video's message; `banner` labels every strip.
  struct Texts {
    std::string title = "Advert";
    std::string interstitial;
    std::string rewarded = "Watch to the end for a reward";
    // Shown in place of `rewarded` after a close before the end, until the second close.
    std::string rewarded_early =
        "The reward comes only at the end. Close again to leave without it.";
    // The notice after a video closed before its end.
    std::string rewarded_not_given = "Closed early: no reward was given";
    std::string banner;
  };

  HouseAds() = default;
  explicit HouseAds(Timing timing) : timing_(timing) {}
  HouseAds(Timing timing, Texts texts) : timing_(timing), texts_(std::move(texts)) {}

  const Timing& timing() const { return timing_; }
  const Texts& texts() const { return texts_; }
  // The widgets, for tools and tests that press the close button as a pointer would.
  HouseAdsCanvas& view() const { return *view_; }

  bool is_showing_fullscreen() const override { return showing_.has_value(); }
  // The full-screen advert on screen: "interstitial", "rewarded", or "" with none.
  std::string showing_kind() const;
  // Real seconds the full-screen advert has been up; 0 with none.
  double showing_seconds() const { return showing_ ? showing_->elapsed : 0.0; }

  // The close button's operation. Ignored while the interstitial's close countdown runs; the
  // first one before a rewarded video's end only asks.
  void CloseAdvert();

  // The full-screen panel's message, and the notice line after an early close (for tools that
  // read what the player is told).
  Ref<Text> message{this, "message", true};
  Ref<Text> notice{this, "notice", true};

  void awake() override;
  void update() override;

 protected:
  bool supports_personalised_ads() const override { return false; }

  void do_load_interstitial(std::string_view unit) override;
  void do_show_interstitial(std::string_view unit, bool show_after_loading) override;
  bool do_is_interstitial_loaded(std::string_view unit) const override;
  void do_load_banner(std::string_view unit, AdSize size, AdPosition position) override;
  void do_show_banner(std::string_view unit, bool visible) override;
  bool do_is_banner_loaded(std::string_view unit) const override;
  bool do_is_banner_visible(std::string_view unit) const override;
  void do_request_rectangle(std::string_view unit, AdPosition position) override;
  void do_show_rectangle(bool visible) override;
  bool do_is_rectangle_loaded() const override;
  bool do_is_rectangle_visible() const override;
  void do_load_rewarded(std::string_view unit) override;
  void do_show_rewarded(std::string_view unit) override;
  bool do_is_rewarded_loaded(std::string_view unit) const override;

 private:
  enum class Kind { Interstitial, Rewarded, Banner };
  // One advert slot: nothing, loading (real seconds left), loaded, or on screen.
  struct Slot {
    enum class State { Empty, Loading, Loaded, Showing };
    State state = State::Empty;
    double load_left = 0.0;
    std::uint64_t load_frame = 0;  // the frame the load began in; counting starts after it
    bool wanted_visible = false;   // banners: show as soon as loaded
    bool show_after_loading = false;
  };
  struct Showing {
    Kind kind;
    std::string unit;
    double elapsed = 0.0;
    std::uint64_t since_frame = 0;
    bool earned = false;
    bool asked = false;  // closed once before the end: the panel says what leaving costs
  };
  using Slots = std::map<std::string, Slot, std::less<>>;

  void begin_load(Slot& slot);
  void advance_loads(Slots& slots, Kind kind, double dt);
  void on_loaded(Kind kind, const std::string& unit, Slot& slot);
  void show_fullscreen(Kind kind, std::string_view unit, Slot& slot);
  void refresh_panel();
  void refresh_banner(std::string_view unit, const Slot& slot);
  // Logs once per kind and unit until that advert next loads.
  void refuse(Kind kind, std::string_view unit, std::string_view why);
  static std::string key(Kind kind, std::string_view unit);

  Timing timing_;
  Texts texts_;
  std::unique_ptr<HouseAdsCanvas> view_;
  Slots interstitials_;
  Slots rewarded_;
  Slots banners_;
  std::string rectangle_unit_;
  std::optional<Showing> showing_;
  std::set<std::string, std::less<>> refused_;
  double notice_left_ = 0.0;  // real seconds the notice stays up
};

}  // namespace engine
