#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The scene's background music and button clicks, both on the controller object's own audio
// source. One per scene: the scene's controller registers in GameController::ref_soundController
// and a second one in the same scene destroys itself. The source is set up to start its clip by
// itself on load; the controller stops it before the first frame when music is switched off.
// The music switch is read through the registry's Constants, so a scene with a SoundController
// needs the kept Constants to exist (it does from the first scene on).
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class SoundController : public engine::Behaviour {
 public:
  SoundController();

  void awake() override;
  void start() override;

  // The click, as a one-shot over the music; silent while sound effects are off or no Constants
  // is registered.
  void _BtnSound();
  // Music volume for a cutscene (0.2) and back (1); immediate.
  void SlowVolume();
  void IncreaseVolume();
  // Restarts the current clip from its beginning, if music is on.
  void Play_backGroundMusic();
  // With music on, plays carMusic[selected_Music] and moves to the next track, wrapping.
  void Change_Car_Music();
  void StopBG_Music();

  // Assigned on creation from the object's own audio source, not by the scene.
  engine::Ref<engine::AudioSource> ref_AudioSourceBG{this, "ref_AudioSourceBG", true};
  engine::ClipPtr ButtonSound;
  std::vector<engine::ClipPtr> carMusic;

 private:
  static inline engine::Ref<SoundController> _instance;

  engine::Ref<engine::AudioSource> ref_audio{this, "ref_audio", true};
  // Index of the next track Change_Car_Music plays.
  int selected_Music = 1;
};

// The button click most screen handlers start with: the registry's sound controller's
// _BtnSound (which honours the sound switch).
void button_click();

}  // namespace game
