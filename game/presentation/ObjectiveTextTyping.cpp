/*
 * Publishes itself through GameController in awake; finishing a text stops the sound and leaves
 * the widget's text alone.
 */
#include "game/presentation/ObjectiveTextTyping.h"

#include "engine/core/GameObject.h"
#include "game/core/GameController.h"

namespace game {

void ObjectiveTextTyping::awake() {
  GameController::Instance()->ref_objectiveTextTyping = this;
  ac = game_object().get_component<engine::AudioSource>();
}

void ObjectiveTextTyping::FinishText() {
  ac->stop();
}

}  // namespace game
