#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavAgent.h"
#include "game/core/SoundController.h"
#include "game/presentation/Level_Instruction.h"

namespace game {

// The first mission's scripted cutscene: after 5 s the driver and the manager talk in turns
// (lines at 5, 8, 16, 21 and 29 s, typed with their voice clips), the driver walks to the truck
// at 33 s, the fade image shows at 36 s and play begins at 36.9 s. The music plays at 0.2 volume
// meanwhile. Later missions skip it before its first frame; the skip control ends it at any step.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class cUTsCENE : public engine::Behaviour {
 public:
  // Where the driver walks to; its rotation is the way the driver turns.
  engine::Ref<engine::GameObject> truckPos{this, "truckPos"};
  engine::Ref<engine::GameObject> mobile{this, "mobile", true};
  // Carries an Animator (flag "stopTalk", trigger "walking") and a NavAgent.
  engine::Ref<engine::GameObject> driver{this, "driver"};
  // Carries an Animator (flag "stopChat"); hidden until his first line.
  engine::Ref<engine::GameObject> manager{this, "manager"};
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  engine::Ref<engine::GameObject> all_Mat{this, "all_Mat"};
  // The five lines in speaking order, and their voice clips.
  std::vector<std::string> dialogue;
  std::vector<engine::ClipPtr> dialogueSound;
  engine::Ref<engine::GameObject> canvas{this, "canvas", true};
  engine::Ref<engine::GameObject> fadeImg{this, "fadeImg"};
  // Carries the Level_Instruction that types the lines.
  engine::Ref<engine::GameObject> dialoguePanel{this, "dialoguePanel"};
  engine::Ref<SoundController> soundController{this, "soundController"};

  cUTsCENE();

  void awake() override;
  void start() override;
  void update() override;

  void SkipCutScene();
  // The skip control: the click, then SkipCutScene.
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  void SkipCutScene1();
  engine::Routine PlayCutScene();

 private:
  void Speak(std::size_t line);

  engine::Ref<Level_Instruction> ref_Level_Instruction{this, "ref_Level_Instruction", true};
  engine::Ref<engine::Animator> driver_Anim{this, "driver_Anim", true};
  engine::Ref<engine::Animator> manager_Anim{this, "manager_Anim", true};
  engine::Ref<engine::NavAgent> nav{this, "nav", true};
  bool isWalking = false;
};

}  // namespace game
