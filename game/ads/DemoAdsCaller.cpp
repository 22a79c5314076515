/*
 * Each button-style operation here is bound by name and passes straight to the static ads helper,
 * with the outcome reported in the status text. A missing plug-in throws inside the helper, so the
 * success text is written only after the hide, load and show calls have returned.
 */
#include "game/ads/DemoAdsCaller.h"

#include "game/ads/QuorvelAdsHelperClass.h"

namespace game {

DemoAdsCaller::DemoAdsCaller() {
  bind_operation("ShowAdaptiveBanner", &DemoAdsCaller::ShowAdaptiveBanner);
  bind_operation("HideAllBanners", &DemoAdsCaller::HideAllBanners);
  bind_operation("SetStatus", &DemoAdsCaller::SetStatus);
}

void DemoAdsCaller::awake() {
  SetStatus("No Banner");
}

void DemoAdsCaller::ShowAdaptiveBanner() {
  HideAllBanners();
  QuorvelAdsHelperClass::LoadAdpativeBanner();
  QuorvelAdsHelperClass::ShowAdaptiveBanner();
  SetStatus("Showing Adaptive Banner");
}

void DemoAdsCaller::HideAllBanners() {
  QuorvelAdsHelperClass::HideSimpleBanner();
  QuorvelAdsHelperClass::HideSmartBanner();
  QuorvelAdsHelperClass::HideAdaptiveBanner();
}

void DemoAdsCaller::SetStatus(std::string str) {
  status->set_text(std::move(str));
}

}  // namespace game
