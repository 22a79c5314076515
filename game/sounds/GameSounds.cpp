/*
 * Builds the game's catalogue of sounds and answers lookups by name. The functions at the top only
 * describe songs; the constructor hands them to MusicComposer, gets the effects and voices from
 * their own makers, and add() files each clip with its loop flag. Entries are added only during
 * construction, after which the const lookups scan the same list.
 */
#include "game/sounds/GameSounds.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "game/sounds/MusicComposer.h"
#include "game/sounds/SoundEffects.h"
#include "game/sounds/VoiceBabble.h"

namespace game {

using engine::Synth;
using Wave = Synth::Wave;
using Song = MusicComposer::Song;

namespace {

// Semitones above the root for each of the seven scale degrees. A song's chords and melody index
// into these, and degree 7 wraps to degree 0 an octave up.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};

Synth::Tone tone(Wave wave, Synth::Envelope env, float volume, double lowpass_hz) {
  Synth::Tone t{wave, env, volume};
  t.lowpass_hz = lowpass_hz;
  return t;
}

// Bright and driving: C major, I-V-vi-IV, four on the floor, a square-wave lead.
Song sunny_route() {
  Song s;
  // The name comes from the constants that car_music() looks up, so the two cannot drift apart.
  s.name = std::string(GameSounds::kDriveMusic[0]);
  s.bpm = 120;
  s.key = 48;
  s.scale = kMajor;
  // One chord per bar: the default 12 bars run through these four three times, and at 120 bpm a
  // loop lasts 12 * 4 * 60 / 120 = 24 seconds.
  s.progression = {0, 4, 5, 3};
  s.kick = "x... x... x... x...";
  s.snare = ".... x... .... x...";
  s.hat = "o.x. o.x. o.x. o.xo";
  // A soft hit sounds 7 semitones higher: in the first bar "x" plays note 48 and "o" note 55.
  s.bass = "x..x ..x. x.o. x.o.";
  s.comp = "x--- ---- x--- ----";
  s.lead = tone(Wave::Square, {0.005, 0.08, 0.6f, 0.08}, 0.22f, 3200);
  s.lead.pulse_width = 0.3f;
  s.chords = tone(Wave::Saw, {0.08, 0.3, 0.6f, 0.3}, 0.09f, 1400);
  s.bass_tone = tone(Wave::Saw, {0.004, 0.1, 0.6f, 0.05}, 0.45f, 500);
  s.seed = 101;
  return s;
}

// Calm and late: A minor, i-VI-III-VII, half-time drums, a soft triangle lead with vibrato.
Song night_shift() {
  Song s;
  s.name = std::string(GameSounds::kDriveMusic[1]);
  s.bpm = 90;
  s.key = 45;
  s.scale = kMinor;
  // Degrees count within the minor scale: 5 is 45 + 8 = 53, 2 is 45 + 3 = 48 and 6 is 45 + 10 =
  // 55.
  s.progression = {0, 5, 2, 6};
  s.kick = "x... .... x.x. ....";
  s.snare = ".... .... x... ....";
  s.hat = "x.o. x.o. x.o. x.o.";
  s.bass = "x... ..x. x... ....";
  s.comp = "x--- ---- ---- ----";
  s.lead = tone(Wave::Triangle, {0.02, 0.1, 0.7f, 0.2}, 0.3f, 2500);
  s.lead.vibrato_hz = 5;
  s.lead.vibrato_cents = 12;
  s.chords = tone(Wave::Saw, {0.4, 0.5, 0.7f, 0.6}, 0.08f, 900);
  s.bass_tone = tone(Wave::Triangle, {0.01, 0.2, 0.7f, 0.1}, 0.6f, 400);
  s.seed = 202;
  return s;
}

// Playful: D dorian, i-IV-i-v, syncopated bass and off-beat chord stabs, a plucked saw lead.
Song bin_day_funk() {
  Song s;
  s.name = std::string(GameSounds::kDriveMusic[2]);
  s.bpm = 108;
  s.key = 50;
  s.scale = kDorian;
  // Dorian's sixth of 9 semitones makes the chord on degree 3 major: its notes lie 5, 9 and 12
  // above the root, so its third spans 4.
  s.progression = {0, 3, 0, 4};
  s.kick = "x..x ..x. ..x. .x..";
  s.snare = ".... x..o .... x...";
  s.hat = "x.xo x.xo x.xo x.xo";
  s.bass = "x.xo ..x. x..x .ox.";
  s.comp = "..x- ..x- ..x- ..x.";
  s.lead = tone(Wave::Saw, {0.003, 0.12, 0.4f, 0.1}, 0.2f, 2200);
  s.chords = tone(Wave::Square, {0.003, 0.08, 0.4f, 0.06}, 0.07f, 2000);
  s.bass_tone = tone(Wave::Square, {0.003, 0.1, 0.5f, 0.05}, 0.4f, 450);
  s.seed = 303;
  return s;
}

// Relaxed and friendly: F major, I-vi-ii-V, bell arpeggios, light drums, a sine lead.
Song menu() {
  Song s;
  s.name = std::string(GameSounds::kMenuMusic);
  s.bpm = 96;
  s.key = 53;
  s.scale = kMajor;
  s.progression = {0, 5, 1, 4};
  s.kick = "x... .... x... ....";
  s.snare = ".... .... .... o...";
  s.hat = "..o. ..o. ..o. ..o.";
  s.bass = "x... .... x... o...";
  s.comp = "x.x. x.x. x.x. x.x.";
  // The eight comp events of a bar run twice through four tones: the three chord notes from the
  // lowest up, then the lowest an octave higher.
  s.arpeggio = true;
  s.lead = tone(Wave::Sine, {0.01, 0.1, 0.7f, 0.15}, 0.35f, 0);
  s.lead.vibrato_hz = 5;
  s.lead.vibrato_cents = 10;
  s.chords = tone(Wave::Triangle, {0.003, 0.2, 0.2f, 0.3}, 0.12f, 3000);
  s.bass_tone = tone(Wave::Sine, {0.01, 0.2, 0.7f, 0.1}, 0.6f, 0);
  // Leaves bars 4-7 and 8-11 of the default 12 for the melody's two passes.
  s.intro_bars = 4;
  s.seed = 404;
  return s;
}

}  // namespace

GameSounds::GameSounds() {
  // The order here is the order of names(). A loop flag must agree with how the clip was made,
  // since one-shot effects fade out at their end.
  add(SoundEffects::click(), false);
  add(MusicComposer::compose_lazily(menu()), true);
  add(MusicComposer::compose_lazily(sunny_route()), true);
  add(MusicComposer::compose_lazily(night_shift()), true);
  add(MusicComposer::compose_lazily(bin_day_funk()), true);
  add(SoundEffects::horn(), true);
  add(SoundEffects::countdown_tick(), false);
  add(SoundEffects::countdown_go(), false);
  add(SoundEffects::typing(), true);
  add(SoundEffects::coin_count(), true);
  add(SoundEffects::civilian_death(), false);
  add(VoiceBabble::make_lazily({std::string(kVoices[0]), 105, 1.0, 0.15, 501}), true);
  add(VoiceBabble::make_lazily({std::string(kVoices[1]), 150, 1.08, 0.13, 502}), true);
  add(VoiceBabble::make_lazily({std::string(kVoices[2]), 215, 1.17, 0.12, 503}), true);
  add(VoiceBabble::make_lazily({std::string(kVoices[3]), 290, 1.3, 0.1, 504}), true);
  add(SoundEffects::engine_loop(), true);
  add(SoundEffects::loading_complete(), false);
  add(SoundEffects::unload(), false);
}

void GameSounds::add(engine::ClipPtr clip, bool loop) {
  // The name is read before the move, which leaves `clip` null.
  names_.push_back(clip->name());
  entries_.push_back({std::move(clip), loop});
}

const GameSounds::Entry* GameSounds::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.clip->name() == name) return &e;
  return nullptr;
}

engine::ClipPtr GameSounds::get(std::string_view name) const {
  if (const Entry* e = find(name)) return e->clip;
  engine::Log::error("sounds: no clip named '" + std::string(name) + "'");
  return nullptr;
}

// An unknown name gives false and, unlike get(), logs nothing.
bool GameSounds::loops(std::string_view name) const {
  const Entry* e = find(name);
  return e && e->loop;
}

std::vector<engine::ClipPtr> GameSounds::car_music() const {
  std::vector<engine::ClipPtr> out;
  for (std::string_view n : kDriveMusic) out.push_back(get(n));
  return out;
}

std::vector<engine::ClipPtr> GameSounds::voices() const {
  std::vector<engine::ClipPtr> out;
  for (std::string_view n : kVoices) out.push_back(get(n));
  return out;
}

float GameSounds::engine_pitch(double speed_kmh) {
  // Negative speeds count as rest. At 30 km/h the result is 0.6 + 0.5 = 1.1, which turns the
  // loop's 55 Hz firing into 60.5 Hz.
  return static_cast<float>(std::clamp(0.6 + std::max(speed_kmh, 0.0) / 60.0, 0.6, 2.2));
}

}  // namespace game
