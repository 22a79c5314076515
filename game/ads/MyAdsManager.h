#pragma once

#include "engine/core/Behaviour.h"
#include "game/core/RunState.h"

namespace game {

// The targets that scene controls and enable/disable hooks call to show and hide adverts; at
// its first frame it shows the smart banner. The last one created is MyAdsManager::instance.
class MyAdsManager : public engine::Behaviour, public runstate::MyAdsManager {
 public:
  MyAdsManager();

  void awake() override;
  void start() override;

  void showSmartBanner();
  void hideSmartBanner();
  void showInterstial();
  void showRectBAnner();
  void hideRectBAnner();
  void LoadRect();
};

}  // namespace game
