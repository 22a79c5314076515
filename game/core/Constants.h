#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The sound-effects and music switches ("SoundValue", "MusicValue": 0 on, 1 off). One instance
// for the whole run: the first one registers in GameController::ref_Constants and is kept across
// scene loads; copies in later scenes destroy their object when it is first created.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class Constants : public engine::Behaviour {
 public:
  Constants();

  void awake() override;

  // Stores the switch (1 or more stores 1), then clicks through the registry's sound controller,
  // which reads the new value: switching effects on is confirmed by a click, off is silent.
  void _Set_Sound_Status(int soundValue);
  // Stores the switch, then stops the registry's music when off or restarts it when on.
  void _Set_Music_Status(int musicValue);
  // True while the switch is on (stored 0 or absent); any other stored value is off.
  bool _Get_Sound_Status();
  bool _Get_Music_Status();

 private:
  static inline engine::Ref<Constants> _instance;
};

}  // namespace game
