#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The consent screen. In the first scene of the build it asks once per installation whether
// adverts may be personalised, starts the plug-in with the answer (2 s after the scene starts
// when the answer is stored, 1 s after the player answers otherwise) and loads the next scene
// 5 s after that. In later scenes it only offers the privacy control, whose answer is stored
// and handed to a running plug-in at once.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class UserConsentManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> TermsPanel{this, "TermsPanel"};
  engine::Ref<engine::GameObject> PrivacyButton{this, "PrivacyButton"};
  engine::Ref<engine::GameObject> Background{this, "Background"};

  UserConsentManager();

  void start() override;

  void OnClickYes();
  void OnClickNo();
  // Starts the plug-in with the consent and schedules Loading.
  void LoadNextScene();
  // Loads the scene after the active one in the build order.
  void Loading();

 private:
  void Answer(bool consent);
  static bool InFirstScene();
};

}  // namespace game
