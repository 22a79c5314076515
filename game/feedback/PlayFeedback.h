#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

// The vibrations of a mission's moments that are not the truck's own: a stop reached, a
// pedestrian run over, the mission finished. One in the gameplay scene, listening while enabled.
class PlayFeedback : public engine::Behaviour {
 public:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Event<>::Id stop_ = 0, pedestrian_ = 0, finish_ = 0;
};

// Put on the object whose animator plays the loading clip: its "BinTipped" event (the bin over
// the hopper) becomes FeedbackEvents::binTipped.
class BinTipCue : public engine::Behaviour {
 public:
  BinTipCue();
  void BinTipped();
};

}  // namespace game
