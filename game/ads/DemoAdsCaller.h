#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A demonstration screen for the adaptive banner, with a status line.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class DemoAdsCaller : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> status{this, "status"};

  DemoAdsCaller();

  void awake() override;

  void ShowAdaptiveBanner();
  // The simple, smart and adaptive banners; the rectangle is left as it is.
  void HideAllBanners();
  void SetStatus(std::string str);
};

}  // namespace game
