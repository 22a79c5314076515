#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The small line near the top of every screen that tells the player when progress cannot be
// saved (a full disk, a read-only folder, a save file that cannot be read, storage the browser
// refuses) and, once saving works again, says so for a few seconds. It follows the live
// preference store's save status each frame; it never catches a press, so play goes on under it.
// While shown it keeps clear of the screen below it: from where the builder put it, it moves
// down in steps until it covers no control (a Selectable) and no text, so a short phone screen
// or a busy menu hides neither under it.
class SaveNotice : public engine::Behaviour {
 public:
  // The notice's box, shown only while there is something to say.
  engine::Ref<engine::GameObject> panel{this, "panel"};
  engine::Ref<engine::Text> message{this, "message"};

  // Seconds of real time the "saved again" line stays; real time, since a paused game (time
  // scale 0) should still see it go.
  static constexpr double kSavedAgainSeconds = 4.0;

  static std::string cannot_save_text(const std::string& reason);
  static constexpr const char* kSavedAgainText = "Progress is saved again";

  // Canvas units the notice moves down per try.
  static constexpr float kStep = 20.0f;

  void awake() override;
  void update() override;

  // Moves the shown notice to its first free place (see above); where none is free, it stays
  // where the builder put it.
  void keep_clear();

 private:
  void show(const std::string& text);

  int seen_changes_ = 0;
  double hide_at_ = -1.0;    // unscaled engine time; < 0: nothing to hide
  float first_top_ = -1.0f;  // canvas units: where the builder put the notice; < 0 before awake
};

}  // namespace game
