#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The in-mission horn: sounds, looping, for as long as the button on its own object is held,
// whatever the sound-effects switch says. It hooks that button's pressed and released
// notifications itself when its object is first created.
class Horn : public engine::Behaviour {
 public:
  Horn();

  void awake() override;

  void OnPointerDown();
  void OnPointerUp();

 private:
  engine::Ref<engine::AudioSource> ac{this, "ac", true};
};

}  // namespace game
