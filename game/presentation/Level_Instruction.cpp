/*
 * Ends a typed line by emptying the widget, then stopping the sound awake fetched.
 */
#include "game/presentation/Level_Instruction.h"

#include "engine/core/GameObject.h"

namespace game {

void Level_Instruction::awake() {
  ac = game_object().get_component<engine::AudioSource>();
}

void Level_Instruction::FinishText() {
  instructionText->set_text("");
  ac->stop();
}

}  // namespace game
