/*
 * Turns game events into haptic pulses, and an animation's event into a game event that other code
 * can listen to.
 */
#include "game/feedback/PlayFeedback.h"

#include "game/core/FeedbackEvents.h"
#include "game/core/RunState.h"
#include "game/feedback/Haptics.h"

namespace game {

void PlayFeedback::on_enable() {
  stop_ = runstate::TriggerHandler::PickDestination.add_fn(
      this, [] { Haptics::pulse(Haptics::Kind::Stop); });
  pedestrian_ =
      FeedbackEvents::pedestrianHit.add_fn(this, [] { Haptics::pulse(Haptics::Kind::Pedestrian); });
  finish_ =
      FeedbackEvents::missionFinished.add_fn(this, [] { Haptics::pulse(Haptics::Kind::Finish); });
}

// on_enable overwrites the three ids, so a subscription not removed here could no longer be
// removed by its id.
void PlayFeedback::on_disable() {
  runstate::TriggerHandler::PickDestination.remove_id(stop_);
  FeedbackEvents::pedestrianHit.remove_id(pedestrian_);
  FeedbackEvents::missionFinished.remove_id(finish_);
}

BinTipCue::BinTipCue() {
  bind_operation("BinTipped", &BinTipCue::BinTipped);
}

void BinTipCue::BinTipped() {
  FeedbackEvents::binTipped.raise();
}

}  // namespace game
