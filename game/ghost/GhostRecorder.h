#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ghost/GhostRecord.h"
#include "game/mission/TimeCounter2.h"

namespace game {

// Records the driven truck's pose on the countdown's clock during every run of a mission or
// of the daily route, GhostRecord::kRateHz a second from the moment the countdown starts;
// when the completion panel shows, offers the run to GhostStore, which keeps it if it is the
// best finished one.
class GhostRecorder : public engine::Behaviour {
 public:
  GhostRecorder();

  void start() override;
  void update() override;

  engine::Ref<TimeCounter2> countdown{this, "countdown"};
  engine::Ref<engine::GameObject> completePanel{this, "completePanel"};

  const GhostRecord& record() const { return record_; }
  // Whether the finished run was kept as the new best.
  bool kept() const { return kept_; }

 private:
  GhostRecord record_;
  // The run's mission and day, taken at its start: completing a mission selects the next.
  int levelNum_ = -1;
  int day_ = 0;
  bool done_ = false;
  bool kept_ = false;
};

}  // namespace game
