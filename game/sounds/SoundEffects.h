#pragma once

#include "engine/audio/AudioClip.h"

namespace game {

// The game's sound effects, each synthesised from scratch. Loops are built as rings (see
// engine::Synth) with every periodic part a whole number of cycles long, so they repeat with
// no seam.
class SoundEffects {
 public:
  // Button press: a 2.2 kHz tick with a breath of noise, 50 ms.
  static engine::ClipPtr click();
  // Countdown: one 1 kHz beep (150 ms) per second counted, and the higher "go" (450 ms).
  static engine::ClipPtr countdown_tick();
  static engine::ClipPtr countdown_go();
  // A truck's air horn, two reedy tones a major third apart (186 and 234 Hz); 0.5 s loop.
  static engine::ClipPtr horn();
  // Typewriter keys struck at an uneven pace; 1.2 s loop.
  static engine::ClipPtr typing();
  // Coins dropping on a counter, ten a second; 0.5 s loop.
  static engine::ClipPtr coin_count();
  // A pedestrian knocked over: a short falling "oof" and a soft thud; 0.8 s.
  static engine::ClipPtr civilian_death();
  // Diesel rumble at 55 Hz firing rate for pitch 1; 1 s loop. See GameSounds::engine_pitch.
  static engine::ClipPtr engine_loop();
  // Rising and falling bell arpeggios for a scene finished loading and for leaving it.
  static engine::ClipPtr loading_complete();
  static engine::ClipPtr unload();
};

}  // namespace game
