/*
 * Turns named advert placements into plug-in calls, taking unit identifiers from
 * MediationSettings. Banner loads and shows first clear what is on screen, then make one load or
 * show call, while interstitial and rewarded calls leave banners alone. Loading and showing are
 * separate steps, and no show method here loads its advert first.
 */
#include "game/ads/QuorvelAdsHelperClass.h"

#include "engine/core/Engine.h"
#include "engine/core/MissingReference.h"
#include "game/ads/MediationSettings.h"

namespace game {

namespace {
using M = MediationSettings;

// Searches again on every call instead of caching, so no pointer is kept between calls.
engine::AdsPlugin& ads() {
  engine::AdsPlugin* plugin = QuorvelAdsHelperClass::plugin().get_if();
  if (!plugin) throw engine::MissingReference("QuorvelAdsHelperClass", "plugin", false);
  return *plugin;
}
}  // namespace

engine::Ref<engine::AdsPlugin> QuorvelAdsHelperClass::plugin() {
  // Inactive objects count: a plug-in never switches itself off.
  return engine::Engine::current().find_object_of_type<engine::AdsPlugin>(true);
}

// The rectangle, simple and adaptive banners are not loaded here; their own load methods must be
// called.
void QuorvelAdsHelperClass::LoadAllAds() {
  ads().load_interstitial(M::cpInterstial);
  ads().load_interstitial(M::videoInterstial);
  LoadSmartBanner();
  LoadRewardedVideo();
}

void QuorvelAdsHelperClass::LoadSmartBanner() {
  HideAllBannerAds();
  LoadBanner(M::smartBannerAdUnitId, engine::AdSize::SmartBanner, engine::AdPosition::Top);
}

void QuorvelAdsHelperClass::LoadSimpleBanner() {
  HideAllBannerAds();
  LoadBanner(M::simpleBannerAdUnitId, engine::AdSize::Banner, engine::AdPosition::Top);
}

void QuorvelAdsHelperClass::LoadAdpativeBanner() {
  HideAllBannerAds();
  // Bypasses LoadBanner because the adaptive call takes no size, and its position comes from the
  // settings rather than being fixed at Top.
  ads().load_adaptive_banner(M::adaptiveBannerAdUnit, M::adaptiveBannerAdPosition);
}

void QuorvelAdsHelperClass::LoadRectBanner() {
  ads().request_rectangle(M::rectangleAdUnitId, engine::AdPosition::BottomRight);
}

void QuorvelAdsHelperClass::LoadRewardedVideo() {
  ads().load_rewarded(M::rewardedAdUnitId);
}

void QuorvelAdsHelperClass::LoadBanner(const std::string& bannerAdUnit, engine::AdSize adSize,
                                       engine::AdPosition position) {
  HideAllBannerAds();
  ads().load_banner(bannerAdUnit, adSize, position);
}

void QuorvelAdsHelperClass::ShowBanner(const std::string& bannerAdUnit) {
  // Hiding must come before showing, since the hidden set includes the configured banner units and
  // would otherwise take down the banner just shown.
  HideAllBannerAds();
  ads().show_banner(bannerAdUnit);
}

void QuorvelAdsHelperClass::HideBanner(const std::string& adUnit) {
  ads().hide_banner(adUnit);
}

void QuorvelAdsHelperClass::ShowSmartBanner() {
  // ShowBanner hides everything again: two passes of four hide calls make eight before the single
  // show.
  HideAllBannerAds();
  ShowBanner(M::smartBannerAdUnitId);
}

void QuorvelAdsHelperClass::ShowSimpleBanner() {
  HideAllBannerAds();
  ShowBanner(M::simpleBannerAdUnitId);
}

void QuorvelAdsHelperClass::ShowAdaptiveBanner() {
  HideAllBannerAds();
  ShowBanner(M::adaptiveBannerAdUnit);
}

void QuorvelAdsHelperClass::HideSmartBanner() {
  HideBanner(M::smartBannerAdUnitId);
}

void QuorvelAdsHelperClass::HideSimpleBanner() {
  HideBanner(M::simpleBannerAdUnitId);
}

void QuorvelAdsHelperClass::HideAdaptiveBanner() {
  HideBanner(M::adaptiveBannerAdUnit);
}

void QuorvelAdsHelperClass::ShowRectBanner() {
  ads().show_rectangle();
}

void QuorvelAdsHelperClass::HideRectangleAd() {
  ads().hide_rectangle();
}

void QuorvelAdsHelperClass::HideAllBannerAds() {
  HideRectangleAd();
  HideAdaptiveBanner();
  HideSimpleBanner();
  HideSmartBanner();
}

void QuorvelAdsHelperClass::ShowVideoAd() {
  ads().show_interstitial(M::videoInterstial, false);
}

void QuorvelAdsHelperClass::ShowCpAd() {
  // The settings give cpInterstial and videoInterstial the same identifier, so by default this
  // requests the same unit as ShowVideoAd.
  ads().show_interstitial(M::cpInterstial, false);
}

bool QuorvelAdsHelperClass::IsRewardedAvailable() {
  return ads().is_rewarded_loaded(M::rewardedAdUnitId);
}

void QuorvelAdsHelperClass::ShowRewardedVideo(std::function<void()> callback) {
  // Registered before the video is shown, so a completion reported during the show call still
  // reaches it; an empty callback registers nothing.
  if (callback) engine::AdsPlugin::rewarded_video_completed().add_fn(nullptr, std::move(callback));
  ads().show_rewarded(M::rewardedAdUnitId);
}

}  // namespace game
