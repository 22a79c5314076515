#pragma once

#include <functional>
#include <string>

#include "engine/adsplugin/AdFormat.h"
#include "engine/adsplugin/AdsPlugin.h"
#include "engine/core/Ref.h"

namespace game {

// The one way the game reaches the advertising plug-in: each placement by name, with the unit,
// size and position of MediationSettings. Every banner show or load first hides all banners and
// the rectangle, so at most one banner is on screen; ShowRectBanner alone hides nothing.
//
// The plug-in is found on demand (it keeps itself across scene loads). Without one, a call is a
// missing reference and ends the handler that made it.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class QuorvelAdsHelperClass {
 public:
  // Called by the plug-in once it has been started.
  static void LoadAllAds();
  static void LoadSmartBanner();
  static void LoadSimpleBanner();
  static void LoadAdpativeBanner();
  static void LoadRectBanner();
  static void LoadRewardedVideo();
  static void LoadBanner(const std::string& bannerAdUnit, engine::AdSize adSize,
                         engine::AdPosition position);

  static void ShowBanner(const std::string& bannerAdUnit);
  static void HideBanner(const std::string& adUnit);
  static void ShowSmartBanner();
  static void ShowSimpleBanner();
  static void ShowAdaptiveBanner();
  static void HideSmartBanner();
  static void HideSimpleBanner();
  static void HideAdaptiveBanner();
  static void ShowRectBanner();
  static void HideRectangleAd();
  static void HideAllBannerAds();

  static void ShowVideoAd();
  static void ShowCpAd();

  static bool IsRewardedAvailable();
  // A given callback joins the rewarded-video notification for good (it is never removed), so
  // it is paid for every later completed video too; the game passes none.
  static void ShowRewardedVideo(std::function<void()> callback = {});

  // The live plug-in, or an absent handle.
  static engine::Ref<engine::AdsPlugin> plugin();
};

}  // namespace game
