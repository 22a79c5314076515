#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// Types a text into a widget letter by letter while a typing sound plays, and stops the sound
// shortly after the last letter. The two typewriters (ObjectiveTextTyping, Level_Instruction)
// differ only in what they do when a text is finished.
//
// Timing, in scaled game time: the widget is cleared at once; the first letter follows after
// 0.05 s and every further letter 0.07 s after the one before; 0.67 s after the last letter
// (its 0.07 s step, then a 0.6 s pause) the text is finished and the sound stops. A text of N
// letters thus takes 0.05 + 0.07 * N + 0.6 s.
//
// Callers stop the running sequence (typerRef) before they start a new text; a second
// sequence started without that types into the same widget and the letters interleave.
class TypewriterText : public engine::Behaviour {
 public:
  // The sequence started last; it keeps naming that sequence after it has ended.
  engine::RoutineHandle typerRef;
  engine::Ref<engine::Text> instructionText{this, "instructionText"};

 protected:
  // The typing sound source, the audio source on this object, fetched when it is created.
  engine::Ref<engine::AudioSource> ac{this, "ac", true};

 public:
  // The typing sound (or, for a cutscene line, its voice clip).
  engine::ClipPtr sound;

  TypewriterText();

  // Starts typing `levelInstruction` and the sound; does not stop a sequence still running.
  void StartInstruction(std::string levelInstruction);
  // Plays `sound` on the audio source from its beginning.
  void PlaySound();
  void StopSound();
  // The typing sequence that StartInstruction starts.
  engine::Routine Typer(std::string instruction);

 protected:
  // The last step of a text, at the moment the typing sound stops.
  virtual void FinishText() = 0;
};

}  // namespace game
