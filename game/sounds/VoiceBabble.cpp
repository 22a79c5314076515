#include "game/sounds/VoiceBabble.h"

#include <cmath>

#include "engine/audio/Synth.h"

namespace game {

using engine::Synth;

namespace {

// First three formants of five vowels (a, e, i, o, u) for an adult man, Hz, and how loud the
// second and third are against the first.
struct Vowel {
  double f1, f2, f3;
};
constexpr Vowel kVowels[] = {
    {730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {570, 840, 2410}, {300, 870, 2240}};
constexpr float kF2Gain = 0.6f;
constexpr float kF3Gain = 0.25f;

}  // namespace

engine::ClipPtr VoiceBabble::make_lazily(const Voice& voice) {
  return std::make_shared<const engine::AudioClip>(
      voice.name, engine::Synth::frames_for(kSeconds, kSampleRate),
      [voice] { return make(voice)->samples(); }, kSampleRate);
}

engine::ClipPtr VoiceBabble::make(const Voice& voice) {
  Synth out(kSampleRate, kSeconds, true, voice.seed);
  double t = 0.0;
  int in_word = 0;
  // Syllables until the loop is full; the last one leaves a gap before the loop starts again.
  while (t + voice.syllable_seconds < kSeconds - 0.1) {
    const double length = voice.syllable_seconds * (0.75 + 0.3 * (out.random() + 1.0));
    const Vowel& v = kVowels[out.random_int(5)];
    const double pitch = voice.pitch_hz * (1.0 + 0.12 * out.random());

    // The voiced part: a buzz gliding a little up or down, through three resonances.
    Synth buzz(kSampleRate, length + 0.05, false,
               voice.seed + static_cast<std::uint32_t>(t * 1000));
    Synth::Tone tone{Synth::Wave::Saw, {0.015, 0.03, 0.8f, 0.03}, 0.8f};
    tone.glide_to_hz = pitch * (1.0 + 0.1 * out.random());
    tone.vibrato_hz = 5.5;
    tone.vibrato_cents = 15;
    buzz.note(0.0, length - 0.03, pitch, tone);
    Synth f1 = buzz, f2 = buzz, f3 = buzz;
    f1.bandpass(v.f1 * voice.formant_scale, 5);
    f2.bandpass(v.f2 * voice.formant_scale, 8);
    f3.bandpass(v.f3 * voice.formant_scale, 10);
    out.mix(f1.samples(), t);
    out.mix(f2.samples(), t, kF2Gain);
    out.mix(f3.samples(), t, kF3Gain);

    // Some syllables open with a consonant: a short hiss just before the vowel.
    if (out.random_int(3) == 0) {
      Synth::Tone hiss{Synth::Wave::Noise, {0.004, 0.0, 1.0f, 0.03}, 0.04f};
      hiss.highpass_hz = 2500;
      out.note(t, 0.01, 0, hiss);
    }

    t += length + 0.02 + 0.03 * (out.random() + 1.0);
    if (++in_word >= 2 + out.random_int(3)) {
      t += 0.12;  // a pause between words
      in_word = 0;
    }
  }
  out.highpass(60);
  out.normalize(0.8f);
  return out.clip(voice.name);
}

}  // namespace game
