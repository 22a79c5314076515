#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace game {

// Speech-like babble for cutscene lines: no words, just syllables of a buzzing voice shaped by
// vowel formants, with an occasional consonant hiss, a little intonation and pauses between
// "words". Built as a loop so the line's sound can run as long as its text types.
class VoiceBabble {
 public:
  struct Voice {
    std::string name;
    double pitch_hz = 120;       // speaking pitch
    double formant_scale = 1.0;  // vowel resonances: 1 for a man's, ~1.17 a woman's, ~1.3 a child's
    double syllable_seconds = 0.13;
    std::uint32_t seed = 1;
  };

  static constexpr int kSampleRate = 22050;  // Hz
  static constexpr double kSeconds = 2.0;    // one loop

  static engine::ClipPtr make(const Voice& voice);
  // The same clip, made the first time its samples are read (see AudioClip).
  static engine::ClipPtr make_lazily(const Voice& voice);
};

}  // namespace game
