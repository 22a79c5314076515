#pragma once

#include <string>

#include "engine/adsplugin/AdFormat.h"

namespace game {

// The advertising configuration: unit identifiers, positions, sizes and the player's consent.
// House adverts accept any unit name, so the identifiers only need the ads service's form:
// "ca-app-pub-" + 16-digit publisher + "~" (application) or "/" (unit) + 10 digits.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class MediationSettings {
 public:
  static inline std::string applicationId = "ca-app-pub-5316047209581734~3906172851";
  static inline std::string smartBannerAdUnitId = "ca-app-pub-5316047209581734/1082736450";
  // The simple and the adaptive banner share one unit, issued under a second publisher, so the
  // plug-in sees them as one banner.
  static inline std::string simpleBannerAdUnitId = "ca-app-pub-8820461937205618/6637201948";
  static inline std::string adaptiveBannerAdUnit = "ca-app-pub-8820461937205618/6637201948";
  static inline std::string rectangleAdUnitId = "ca-app-pub-5316047209581734/7750316284";
  static inline std::string rewardedAdUnitId = "ca-app-pub-5316047209581734/2219648035";
  static inline std::string testDeviceIDForAdmob;
  static inline std::string videoInterstial = "ca-app-pub-5316047209581734/9470183526";
  static inline std::string cpInterstial = "ca-app-pub-5316047209581734/9470183526";
  static inline engine::AdPosition adaptiveBannerAdPosition = engine::AdPosition::Top;
  static inline engine::AdPosition bannerPosition = engine::AdPosition::Top;
  static inline engine::AdSize bannerSize = engine::AdSize::SmartBanner;
  // Written by UserConsentManager before the plug-in is started.
  static inline bool userConsent = false;
};

}  // namespace game
