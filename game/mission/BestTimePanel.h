#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/BestTimes.h"

namespace game {

// The completion panel's best-time line: when the panel is shown, the mission's time (the
// countdown's consumedTime, the same the "Total Time" line shows) is recorded as its best if it
// is the first or a faster one, `bestText` reads "Best : 01:12", and `newBestMark` is shown
// when the run beat an earlier best. Recorded once per mission, however often the panel shows.
class BestTimePanel : public engine::Behaviour {
 public:
  BestTimePanel();

  void on_enable() override;

  engine::Ref<engine::Text> bestText{this, "bestText"};
  engine::Ref<engine::GameObject> newBestMark{this, "newBestMark"};

 private:
  bool recorded_ = false;
  BestTimes::Record record_;
};

}  // namespace game
