/*
 * Forwards operations bound by name to the static ads helper and keeps no advert state of its own.
 * The bound strings must match what callers use, including their spelling, because the lookup is
 * by text.
 */
#include "game/ads/MyAdsManager.h"

#include "game/ads/QuorvelAdsHelperClass.h"

namespace game {

MyAdsManager::MyAdsManager() {
  bind_operation("showSmartBanner", &MyAdsManager::showSmartBanner);
  bind_operation("hideSmartBanner", &MyAdsManager::hideSmartBanner);
  bind_operation("showInterstial", &MyAdsManager::showInterstial);
  bind_operation("showRectBAnner", &MyAdsManager::showRectBAnner);
  bind_operation("hideRectBAnner", &MyAdsManager::hideRectBAnner);
  bind_operation("LoadRect", &MyAdsManager::LoadRect);
}

void MyAdsManager::awake() {
  // Set in awake, ahead of start; a later instance that awakes replaces this one.
  instance = this;
}

void MyAdsManager::start() {
  QuorvelAdsHelperClass::HideSmartBanner();
  showSmartBanner();
}

void MyAdsManager::showSmartBanner() {
  QuorvelAdsHelperClass::ShowSmartBanner();
}

void MyAdsManager::hideSmartBanner() {
  QuorvelAdsHelperClass::HideSmartBanner();
}

void MyAdsManager::showInterstial() {
  QuorvelAdsHelperClass::ShowVideoAd();
}

void MyAdsManager::showRectBAnner() {
  QuorvelAdsHelperClass::ShowRectBanner();
}

void MyAdsManager::hideRectBAnner() {
  QuorvelAdsHelperClass::HideRectangleAd();
}

void MyAdsManager::LoadRect() {
  // Only requests the rectangle; showRectBAnner displays it and does not load it.
  QuorvelAdsHelperClass::LoadRectBanner();
}

}  // namespace game
