#include "game/sounds/SoundEffects.h"

#include "engine/audio/Synth.h"

namespace game {

using engine::Synth;
using Wave = Synth::Wave;

namespace {

constexpr int kCrisp = 44100;  // Hz, for short bright effects
constexpr int kLoop = 22050;   // Hz, for loops and low sounds
constexpr float kPeak = 0.85f;

engine::ClipPtr finish(Synth& s, const char* name, double fade_out = 0.005) {
  if (!s.looping()) s.fade(0.0, fade_out);
  s.normalize(kPeak);
  return s.clip(name);
}

// A struck bell: a sine with a quieter partial at 2.76 times its frequency.
void bell(Synth& s, double t, double hz, double ring, float gain) {
  s.note(t, 0.0, hz, {Wave::Sine, {0.002, 0.0, 1.0f, ring}, 0.6f}, gain);
  s.note(t, 0.0, hz * 2.76, {Wave::Sine, {0.001, 0.0, 1.0f, ring * 0.4}, 0.2f}, gain);
}

}  // namespace

engine::ClipPtr SoundEffects::click() {
  Synth s(kCrisp, 0.05, false, 11);
  s.note(0, 0.0, 2200, {Wave::Sine, {0.0005, 0.0, 1.0f, 0.03}, 0.8f});
  Synth::Tone breath{Wave::Noise, {0.0005, 0.0, 1.0f, 0.012}, 0.35f};
  breath.highpass_hz = 3000;
  s.note(0, 0.0, 0, breath);
  return finish(s, "click");
}

engine::ClipPtr SoundEffects::countdown_tick() {
  Synth s(kCrisp, 0.15, false, 12);
  s.note(0, 0.08, 1000, {Wave::Sine, {0.002, 0.02, 0.6f, 0.06}, 0.7f});
  s.note(0, 0.08, 2000, {Wave::Sine, {0.002, 0.02, 0.3f, 0.04}, 0.2f});
  return finish(s, "countdown_tick");
}

engine::ClipPtr SoundEffects::countdown_go() {
  Synth s(kCrisp, 0.45, false, 13);
  s.note(0, 0.3, 1500, {Wave::Sine, {0.003, 0.05, 0.7f, 0.14}, 0.7f});
  s.note(0, 0.3, 3000, {Wave::Sine, {0.003, 0.05, 0.3f, 0.1}, 0.2f});
  return finish(s, "countdown_go", 0.02);
}

engine::ClipPtr SoundEffects::horn() {
  // 0.5 s holds exactly 93 and 117 cycles of the two tones and 31 of the 62 Hz body.
  Synth s(kLoop, 0.5, true, 14);
  const Synth::Envelope held{0.0, 0.0, 1.0f, 0.0};
  s.note(0, 0.5, 186, {Wave::Saw, held, 0.5f});
  s.note(0, 0.5, 234, {Wave::Saw, held, 0.45f});
  s.note(0, 0.5, 62, {Wave::Square, held, 0.15f});
  // Two passes of low pass make the reeds brassy rather than buzzing.
  s.lowpass(1600);
  s.lowpass(2400);
  return finish(s, "horn");
}

engine::ClipPtr SoundEffects::typing() {
  Synth s(kLoop, 1.2, true, 15);
  // Strike times in seconds: uneven like a person typing, with a pause near the end.
  constexpr double kStrikes[] = {0.00, 0.11, 0.19, 0.33, 0.42, 0.51, 0.66, 0.74, 0.97};
  for (double t : kStrikes) {
    const float force = 0.8f + 0.2f * s.random();
    Synth::Tone snap{Wave::Noise, {0.0005, 0.0, 1.0f, 0.018}, 0.6f};
    snap.highpass_hz = 1800;
    s.note(t, 0.0, 0, snap, force);
    Synth::Tone thunk{Wave::Sine, {0.001, 0.0, 1.0f, 0.035}, 0.5f};
    thunk.glide_to_hz = 90;
    s.note(t, 0.0, 190 + 20 * s.random(), thunk, force);
  }
  // The carriage bell once per loop.
  bell(s, 1.05, 2900, 0.12, 0.35f);
  return finish(s, "typing");
}

engine::ClipPtr SoundEffects::coin_count() {
  Synth s(kLoop, 0.5, true, 16);
  for (int i = 0; i < 5; ++i) {
    const double t = i * 0.1;
    // Each coin is a quick two-note chime, B6 then E7, alternating slightly in pitch.
    const double detune = i % 2 ? 1.0 : 1.03;
    s.note(t, 0.025, 1976 * detune, {Wave::Square, {0.001, 0.0, 1.0f, 0.01}, 0.2f});
    bell(s, t + 0.03, 2637 * detune, 0.06, 0.6f);
  }
  s.lowpass(6000);
  return finish(s, "coin_count");
}

engine::ClipPtr SoundEffects::civilian_death() {
  Synth s(kLoop, 0.8, false, 17);
  // The "oof": a voiced source falling 330 to 160 Hz through an "oh" vowel (500 and 900 Hz).
  Synth voice(kLoop, 0.5, false, 18);
  Synth::Tone cry{Wave::Saw, {0.02, 0.1, 0.6f, 0.2}, 0.8f};
  cry.glide_to_hz = 160;
  cry.vibrato_hz = 7;
  cry.vibrato_cents = 30;
  voice.note(0, 0.18, 330, cry);
  Synth f1 = voice, f2 = voice;
  f1.bandpass(500, 4);
  f2.bandpass(900, 5);
  s.mix(f1.samples(), 0.0, 1.0f);
  s.mix(f2.samples(), 0.0, 0.6f);
  // The fall: a low knock and a muffled scuff a moment later.
  Synth::Tone knock{Wave::Sine, {0.002, 0.0, 1.0f, 0.25}, 0.8f};
  knock.glide_to_hz = 45;
  s.note(0.26, 0.0, 85, knock);
  Synth::Tone scuff{Wave::Noise, {0.003, 0.0, 1.0f, 0.15}, 0.4f};
  scuff.lowpass_hz = 350;
  s.note(0.27, 0.0, 0, scuff);
  return finish(s, "civilian_death", 0.05);
}

engine::ClipPtr SoundEffects::engine_loop() {
  // Every tone a whole number of cycles in 1 s: firing at 55 Hz, its harmonics, and a
  // 5 Hz wobble from uneven cylinders made by beating 55 against 60 Hz.
  Synth s(kLoop, 1.0, true, 19);
  const Synth::Envelope held{0.0, 0.0, 1.0f, 0.0};
  s.note(0, 1.0, 55, {Wave::Square, held, 0.5f, 0.25f});
  s.note(0, 1.0, 60, {Wave::Saw, held, 0.25f});
  s.note(0, 1.0, 110, {Wave::Sine, held, 0.3f});
  s.note(0, 1.0, 27, {Wave::Sine, held, 0.25f});
  Synth::Tone rough{Wave::Noise, held, 0.5f};
  rough.lowpass_hz = 180;
  s.note(0, 1.0, 0, rough);
  s.lowpass(420);
  s.lowpass(700);
  return finish(s, "engine");
}

engine::ClipPtr SoundEffects::loading_complete() {
  Synth s(kCrisp, 1.1, false, 20);
  constexpr int kNotes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) bell(s, i * 0.09, Synth::note_hz(kNotes[i]), 0.7, 1.0f);
  return finish(s, "loading_complete", 0.05);
}

engine::ClipPtr SoundEffects::unload() {
  Synth s(kCrisp, 0.9, false, 21);
  constexpr int kNotes[] = {79, 76, 72};  // G5 E5 C5
  for (int i = 0; i < 3; ++i) {
    s.note(i * 0.11, 0.05, Synth::note_hz(kNotes[i]),
           {Wave::Triangle, {0.004, 0.05, 0.5f, 0.45}, 0.6f});
  }
  return finish(s, "unload", 0.05);
}

}  // namespace game
