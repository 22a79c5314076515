#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace game {

// Writes a seamless music loop from a short description: a chord progression over a key, one
// chord per bar, with drums, a bass line, a chord part and a melody. The melody is made from a
// seeded walk over the scale that lands on chord tones on the strong beats; it enters after the
// intro bars and its four-bar phrase is played twice, the second time with a new ending.
class MusicComposer {
 public:
  struct Song {
    std::string name;
    double bpm = 110;
    int bars = 12;  // a multiple of the progression's length
    int key = 48;   // MIDI note of the key's root in the bass octave (48 = C3)
    std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};  // semitones above the root
    std::vector<int> progression{0, 4, 5, 3};        // scale degree of each bar's chord
    // Sixteen steps a bar each, in Synth::parse notation ("x" hit, "o" soft hit).
    std::string kick, snare, hat;
    std::string bass;       // "x" plays the chord's root, "o" its fifth
    std::string comp;       // each event plays the chord, held for the event's length
    bool arpeggio = false;  // comp events play one chord tone each, rising, instead
    engine::Synth::Tone lead, chords, bass_tone;
    int intro_bars = 4;  // bars before the melody enters
    std::uint32_t seed = 1;
  };

  static constexpr int kSampleRate = 22050;  // Hz; music is low-passed well below 11 kHz
  static constexpr int kStepsPerBar = 16;

  static engine::ClipPtr compose(const Song& song);
  // The same clip, its samples written the first time something reads them (see AudioClip).
  static engine::ClipPtr compose_lazily(const Song& song);
  // The loop's mono samples at kSampleRate.
  static std::vector<float> render(const Song& song);
  // How many samples render() makes.
  static std::size_t frames(const Song& song);

  // Seconds one loop of `song` lasts.
  static double length(const Song& song) { return song.bars * 4 * 60.0 / song.bpm; }
};

}  // namespace game
