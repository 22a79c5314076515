#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ghost/GhostRecord.h"
#include "game/mission/TimeCounter2.h"

namespace game {

// The ghost of the best finished run: a translucent truck that drives the kept record on the
// countdown's clock, waiting at the start until the countdown runs and gone once the record
// ends. It collides with nothing and the minimap does not show it. No record, or the settings'
// "Ghost" switch off, and it stays hidden.
class GhostTruck : public engine::Behaviour {
 public:
  GhostTruck();

  void start() override;
  void late_update() override;

  engine::Ref<TimeCounter2> countdown{this, "countdown"};
  // The translucent model, shown while the ghost drives.
  engine::Ref<engine::GameObject> model{this, "model"};

  bool has_record() const { return record_.has_value(); }
  const std::optional<GhostRecord>& record() const { return record_; }

 private:
  std::optional<GhostRecord> record_;
};

}  // namespace game
