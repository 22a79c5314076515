/*
 * Plays the part of an advert service inside the program: a load is a countdown, and an advert is
 * a panel or strip drawn by the view. Each unit has a slot that goes from Empty to Loading to
 * Loaded; a full-screen advert goes on to Showing, and closing it starts the next load. update()
 * drives the countdowns, the advert on screen and the notice, while the do_ calls only change
 * slots and the view. awake() has to run first, because it creates the view the rest draws
 * through. At most one full-screen advert shows at a time.
 */
#include "engine/adsplugin/HouseAds.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

// Seconds; float sums of frame steps may fall short of a delay by a rounding error.
constexpr double kSlack = 1e-6;

std::string whole_seconds_left(double total, double elapsed) {
  return std::to_string(static_cast<int>(std::ceil(total - elapsed - kSlack)));
}

}  // namespace

std::string HouseAds::showing_kind() const {
  if (!showing_) return "";
  return showing_->kind == Kind::Rewarded ? "rewarded" : "interstitial";
}

// The kind is part of the key, so one unit id used for two kinds gets separate warnings.
std::string HouseAds::key(Kind kind, std::string_view unit) {
  const char* k = kind == Kind::Interstitial ? "interstitial"
                  : kind == Kind::Rewarded   ? "rewarded video"
                                             : "banner";
  return std::string(k) + " " + std::string(unit);
}

void HouseAds::awake() {
  AdsPlugin::awake();
  bind_operation("CloseAdvert", &HouseAds::CloseAdvert);
  // The operation name passed here must match the one bound above, or the close button would not
  // reach CloseAdvert().
  view_ = std::make_unique<HouseAdsCanvas>(game_object(), *this, "CloseAdvert");
  message = view_->message_text();
  notice = view_->notice_text();
}

void HouseAds::refuse(Kind kind, std::string_view unit, std::string_view why) {
  std::string k = key(kind, unit);
  // insert() reports true only for a new key, so a unit refused repeatedly is logged once until
  // on_loaded() erases the key. The reason is not in the key: a second reason for the same unit
  // stays silent.
  if (refused_.insert(k).second) Log::warning("HouseAds: " + k + " not shown: " + std::string(why));
}

void HouseAds::begin_load(Slot& slot) {
  slot.state = Slot::State::Loading;
  slot.load_left = timing_.load_seconds;
  // Remembered so that advance_loads() does not count the delta of the frame in which the load
  // began.
  slot.load_frame = Time::frame_count();
}

// ---- interstitials and rewarded videos ----------------------------------------------------

void HouseAds::do_load_interstitial(std::string_view unit) {
  Slot& slot = interstitials_.try_emplace(std::string(unit)).first->second;
  // Only an Empty slot starts loading; asking again while it is loading, loaded or on screen
  // changes nothing.
  if (slot.state == Slot::State::Empty) begin_load(slot);
}

void HouseAds::do_show_interstitial(std::string_view unit, bool show_after_loading) {
  auto it = interstitials_.find(unit);
  if (it != interstitials_.end() && it->second.state == Slot::State::Loaded) {
    show_fullscreen(Kind::Interstitial, unit, it->second);
    return;
  }
  if (show_after_loading) {
    Slot& slot = interstitials_.try_emplace(std::string(unit)).first->second;
    if (slot.state == Slot::State::Empty) begin_load(slot);
    // Only a pending load takes the flag; a slot already on screen is left alone and does not show
    // a second time.
    if (slot.state == Slot::State::Loading) slot.show_after_loading = true;
    return;
  }
  refuse(Kind::Interstitial, unit, "not loaded");
}

bool HouseAds::do_is_interstitial_loaded(std::string_view unit) const {
  auto it = interstitials_.find(unit);
  return it != interstitials_.end() && it->second.state == Slot::State::Loaded;
}

void HouseAds::do_load_rewarded(std::string_view unit) {
  Slot& slot = rewarded_.try_emplace(std::string(unit)).first->second;
  if (slot.state == Slot::State::Empty) begin_load(slot);
}

void HouseAds::do_show_rewarded(std::string_view unit) {
  auto it = rewarded_.find(unit);
  if (it == rewarded_.end() || it->second.state != Slot::State::Loaded) {
    refuse(Kind::Rewarded, unit, "not loaded");
    return;
  }
  show_fullscreen(Kind::Rewarded, unit, it->second);
}

bool HouseAds::do_is_rewarded_loaded(std::string_view unit) const {
  auto it = rewarded_.find(unit);
  return it != rewarded_.end() && it->second.state == Slot::State::Loaded;
}

// Expects a Loaded slot. When another advert is on screen the slot is left Loaded, so it can still
// be shown later.
void HouseAds::show_fullscreen(Kind kind, std::string_view unit, Slot& slot) {
  if (showing_) {
    refuse(kind, unit, "another advert is on screen");
    return;
  }
  slot.state = Slot::State::Showing;
  showing_ = Showing{kind, std::string(unit), 0.0, Time::frame_count(), false};
  view_->show_panel(texts_.title,
                    kind == Kind::Interstitial ? texts_.interstitial : texts_.rewarded);
  refresh_panel();
}

void HouseAds::refresh_panel() {
  if (!showing_) return;
  const Showing& s = *showing_;
  if (s.kind == Kind::Interstitial) {
    // The same test as in CloseAdvert(), so the button looks closable exactly when a press is
    // accepted.
    const bool closable = s.elapsed + kSlack >= timing_.interstitial_close_after;
    view_->set_countdown(
        closable ? ""
                 : "You can close this in " +
                       whole_seconds_left(timing_.interstitial_close_after, s.elapsed) + " s");
    view_->set_close(
        closable ? "X" : whole_seconds_left(timing_.interstitial_close_after, s.elapsed), closable);
  } else {
    view_->set_countdown(
        s.earned ? "Reward earned! Close to collect."
                 : "Reward in " + whole_seconds_left(timing_.rewarded_seconds, s.elapsed) + " s");
    view_->set_close("X", true);  // closing early is allowed and pays nothing
  }
}

void HouseAds::CloseAdvert() {
  if (!showing_) return;
  if (showing_->kind == Kind::Interstitial &&
      showing_->elapsed + kSlack < timing_.interstitial_close_after)
    return;
  // The first press before the reward is earned only swaps in the warning, while the video keeps
  // counting. A second press closes it unpaid.
  if (showing_->kind == Kind::Rewarded && !showing_->earned && !showing_->asked) {
    showing_->asked = true;
    view_->show_panel(texts_.title, texts_.rewarded_early);
    return;
  }
  // Copied because the unit and the earned flag are needed after the reset. Showing is cleared and
  // the reload begun before the reward is raised, so a handler finds no advert on screen and may
  // show another one.
  const Showing closed = *showing_;
  showing_.reset();
  view_->hide_panel();
  Slots& slots = closed.kind == Kind::Interstitial ? interstitials_ : rewarded_;
  begin_load(slots[closed.unit]);
  if (closed.kind == Kind::Rewarded && closed.earned) rewarded_video_completed().raise();
  if (closed.kind == Kind::Rewarded && !closed.earned) {
    view_->show_notice(texts_.rewarded_not_given);
    notice_left_ = timing_.notice_seconds;
  }
}

// ---- banners and the medium rectangle -----------------------------------------------------

void HouseAds::do_load_banner(std::string_view unit, AdSize size, AdPosition position) {
  Slot& slot = banners_.try_emplace(std::string(unit)).first->second;
  view_->place_banner(unit, size, position, texts_.banner);
  if (slot.state == Slot::State::Empty) begin_load(slot);
  // A banner that is already loaded gets no new load, so its visibility has to be applied here.
  refresh_banner(unit, slot);
}

void HouseAds::do_show_banner(std::string_view unit, bool visible) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) {
    if (visible) refuse(Kind::Banner, unit, "no banner was loaded for it");
    return;
  }
  // The wish is kept even while the banner is loading; on_loaded() then makes it appear.
  it->second.wanted_visible = visible;
  refresh_banner(unit, it->second);
}

bool HouseAds::do_is_banner_loaded(std::string_view unit) const {
  auto it = banners_.find(unit);
  return it != banners_.end() && it->second.state == Slot::State::Loaded;
}

bool HouseAds::do_is_banner_visible(std::string_view unit) const {
  const GameObject* strip = view_->banner(unit);
  return strip && strip->active_self();
}

void HouseAds::refresh_banner(std::string_view unit, const Slot& slot) {
  view_->set_banner_visible(unit, slot.wanted_visible && slot.state == Slot::State::Loaded);
}

void HouseAds::do_request_rectangle(std::string_view unit, AdPosition position) {
  // There is one rectangle at a time: a different unit hides the old strip and drops its slot,
  // while the same unit keeps its load and is only placed again.
  if (!rectangle_unit_.empty() && rectangle_unit_ != unit) {
    view_->set_banner_visible(rectangle_unit_, false);
    banners_.erase(rectangle_unit_);
  }
  rectangle_unit_ = std::string(unit);
  do_load_banner(unit, AdSize::MediumRectangle, position);
}

void HouseAds::do_show_rectangle(bool visible) {
  if (rectangle_unit_.empty()) {
    if (visible) refuse(Kind::Banner, "medium rectangle", "none was requested");
    return;
  }
  do_show_banner(rectangle_unit_, visible);
}

bool HouseAds::do_is_rectangle_loaded() const {
  return !rectangle_unit_.empty() && do_is_banner_loaded(rectangle_unit_);
}

bool HouseAds::do_is_rectangle_visible() const {
  return !rectangle_unit_.empty() && do_is_banner_visible(rectangle_unit_);
}

// ---- the frame ----------------------------------------------------------------------------

void HouseAds::advance_loads(Slots& slots, Kind kind, double dt) {
  for (auto& [unit, slot] : slots) {
    // A load of 1 s begun in this frame still has the full second left after this pass.
    if (slot.state != Slot::State::Loading || slot.load_frame == Time::frame_count()) continue;
    slot.load_left -= dt;
    if (slot.load_left <= kSlack) on_loaded(kind, unit, slot);
  }
}

void HouseAds::on_loaded(Kind kind, const std::string& unit, Slot& slot) {
  slot.state = Slot::State::Loaded;
  // A fresh load allows the next refusal of this unit to be logged again.
  refused_.erase(key(kind, unit));
  if (kind == Kind::Banner) refresh_banner(unit, slot);
  if (kind == Kind::Interstitial && slot.show_after_loading) {
    // Cleared before showing, so the request is used up even if another advert is on screen and
    // this one is refused.
    slot.show_after_loading = false;
    show_fullscreen(kind, unit, slot);
  }
}

void HouseAds::update() {
  // Unscaled time, so the game's time scale does not stretch the waits.
  const double dt = Time::unscaled_delta();
  advance_loads(interstitials_, Kind::Interstitial, dt);
  advance_loads(rewarded_, Kind::Rewarded, dt);
  advance_loads(banners_, Kind::Banner, dt);
  // An advert opened by the loads above, or earlier in this frame, starts counting with the next
  // frame.
  if (showing_ && showing_->since_frame != Time::frame_count()) {
    showing_->elapsed += dt;
    if (showing_->kind == Kind::Rewarded && !showing_->earned &&
        showing_->elapsed + kSlack >= timing_.rewarded_seconds) {
      // Set once and kept; the reward itself is raised only when the advert is closed.
      showing_->earned = true;
      // Watched to the end after all: the warning no longer applies.
      if (showing_->asked) view_->show_panel(texts_.title, texts_.rewarded);
    }
    // Runs after the earned flag is updated, so the text changes in the same frame.
    refresh_panel();
  }
  if (notice_left_ > 0.0) {
    notice_left_ -= dt;
    if (notice_left_ <= kSlack) {
      // Zero marks that no notice is up, so the text is cleared once and not on each later frame.
      notice_left_ = 0.0;
      view_->show_notice("");
    }
  }
}

}  // namespace engine
