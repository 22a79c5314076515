/*
 * Gates an ad component's public calls on start() having run, then passes them to the matching do_
 * methods. Before that, commands are dropped rather than queued, so a caller has to repeat them
 * after start(). Queries just answer false. The consent flag is set by start() and can be changed
 * later through set_consent(), each with its own hook.
 */
#include "engine/adsplugin/AdsPlugin.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// The static local is built on the first call and shared by all callers, so a handler added
// through one plugin object hears events raised through another.
Event<>& AdsPlugin::rewarded_video_completed() {
  static Event<> event;
  return event;
}

std::string AdsPlugin::consent_log_line(bool consent) {
  return consent ? "true" : "false";
}

void AdsPlugin::awake() {
  Engine::current().keep_across_loads(game_object());
}

bool AdsPlugin::ready(std::string_view operation) {
  if (started_) return true;
  // emplace() reports true only for a name not yet in the set, so a call repeated every frame
  // warns once. Both banner loaders pass "load banner" and so share one warning.
  if (refused_before_start_.emplace(operation).second)
    Log::warning(class_name() + ": " + std::string(operation) + " before start is ignored");
  return false;
}

void AdsPlugin::start(bool user_consent, std::function<void()> on_started_fn) {
  if (started_) {
    Log::warning(class_name() + ": already started");
    return;
  }
  // Set before on_started(), so that ads requested from that hook or from the callback already
  // pass ready().
  started_ = true;
  consent_ = user_consent;
  Log::info(consent_log_line(consent_));
  on_started();
  if (on_started_fn) run_guarded(this, "ads started", on_started_fn);
}

void AdsPlugin::set_consent(bool user_consent) {
  // An unchanged value neither logs nor reaches the hook.
  if (user_consent == consent_) return;
  consent_ = user_consent;
  Log::info(consent_log_line(consent_));
  on_consent_changed();
}

void AdsPlugin::load_interstitial(std::string_view unit) {
  if (ready("load interstitial")) do_load_interstitial(unit);
}
void AdsPlugin::show_interstitial(std::string_view unit, bool show_after_loading) {
  if (ready("show interstitial")) do_show_interstitial(unit, show_after_loading);
}
bool AdsPlugin::is_interstitial_loaded(std::string_view unit) const {
  // Skips ready(), so polling before start leaves no warning.
  return started_ && do_is_interstitial_loaded(unit);
}

void AdsPlugin::load_banner(std::string_view unit, AdSize size, AdPosition position) {
  if (ready("load banner")) do_load_banner(unit, size, position);
}
void AdsPlugin::load_adaptive_banner(std::string_view unit, AdPosition position) {
  if (ready("load banner")) do_load_banner(unit, AdSize::Adaptive, position);
}
void AdsPlugin::show_banner(std::string_view unit) {
  if (ready("show banner")) do_show_banner(unit, true);
}
void AdsPlugin::hide_banner(std::string_view unit) {
  // Hiding uses the same method as showing, with the flag false.
  if (ready("hide banner")) do_show_banner(unit, false);
}
bool AdsPlugin::is_banner_loaded(std::string_view unit) const {
  return started_ && do_is_banner_loaded(unit);
}
bool AdsPlugin::is_banner_visible(std::string_view unit) const {
  return started_ && do_is_banner_visible(unit);
}

void AdsPlugin::request_rectangle(std::string_view unit, AdPosition position) {
  if (ready("request rectangle")) do_request_rectangle(unit, position);
}
void AdsPlugin::show_rectangle() {
  if (ready("show rectangle")) do_show_rectangle(true);
}
void AdsPlugin::hide_rectangle() {
  if (ready("hide rectangle")) do_show_rectangle(false);
}
bool AdsPlugin::is_rectangle_loaded() const {
  return started_ && do_is_rectangle_loaded();
}
bool AdsPlugin::is_rectangle_visible() const {
  return started_ && do_is_rectangle_visible();
}

void AdsPlugin::load_rewarded(std::string_view unit) {
  if (ready("load rewarded")) do_load_rewarded(unit);
}
void AdsPlugin::show_rewarded(std::string_view unit) {
  if (ready("show rewarded")) do_show_rewarded(unit);
}
bool AdsPlugin::is_rewarded_loaded(std::string_view unit) const {
  return started_ && do_is_rewarded_loaded(unit);
}

}  // namespace engine
