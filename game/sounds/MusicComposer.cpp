#include "game/sounds/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <random>

namespace game {

using engine::Synth;

namespace {

constexpr int kEighthsPerBar = 8;
constexpr float kPeak = 0.8f;  // headroom under full scale

// Eighth-note rhythms for the melody's bars, and for the bar that ends a phrase.
constexpr const char* kRhythms[] = {"x-x.x-x.", "x.xxx-..", "x-.xx-x.",
                                    "xx.x-.x.", "x--.x-x.", "x.x.x-xx"};
constexpr const char* kEndings[] = {"x-x-x---", "x.x.x---", "xxx-x---"};

struct MelodyNote {
  int bar;
  int step;  // eighths into the bar
  int length;
  int degree;  // scale degree above the melody's root, may exceed an octave
};

// The deterministic engine behind the melody; minstd_rand is fully specified by the standard,
// and picks use modulo rather than a distribution, whose output differs between libraries.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : rng_(seed ? seed : 1) {}
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

 private:
  std::minstd_rand rng_;
};

std::vector<float> render_drum(int which, std::uint32_t seed) {
  Synth s(MusicComposer::kSampleRate, 0.35, false, seed);
  switch (which) {
    case 0: {  // kick: a sine falling from 110 to 42 Hz with a soft click on top
      Synth::Tone body{Synth::Wave::Sine, {0.001, 0.22, 0.0f, 0.08}, 1.0f};
      body.glide_to_hz = 42;
      s.note(0, 0.22, 110, body);
      Synth::Tone click{Synth::Wave::Noise, {0.0005, 0.006, 0.0f, 0.004}, 0.25f};
      click.lowpass_hz = 2500;
      s.note(0, 0.006, 0, click);
      break;
    }
    case 1: {  // snare: band-limited noise over a short 185 Hz tone
      Synth::Tone rattle{Synth::Wave::Noise, {0.001, 0.12, 0.0f, 0.06}, 0.55f};
      rattle.highpass_hz = 900;
      rattle.lowpass_hz = 6500;
      s.note(0, 0.12, 0, rattle);
      s.note(0, 0.05, 185, {Synth::Wave::Sine, {0.001, 0.05, 0.0f, 0.03}, 0.45f});
      break;
    }
    default: {  // hat: a tick of high noise
      Synth::Tone tick{Synth::Wave::Noise, {0.0005, 0.03, 0.0f, 0.02}, 0.5f};
      tick.highpass_hz = 6000;
      s.note(0, 0.03, 0, tick);
      break;
    }
  }
  return s.samples();
}

int degree_midi(const MusicComposer::Song& song, int root, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  return root + song.scale[static_cast<std::size_t>(degree - 7 * octave)] + 12 * octave;
}

bool is_chord_tone(int degree, int chord) {
  const int d = ((degree - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// The chord tone nearest `degree`, ties broken by the dice.
int nearest_chord_tone(int degree, int chord, Dice& dice) {
  for (int dist = 0; dist < 4; ++dist) {
    const bool up = is_chord_tone(degree + dist, chord);
    const bool down = is_chord_tone(degree - dist, chord);
    if (up && down) return dice.pick(2) ? degree + dist : degree - dist;
    if (up) return degree + dist;
    if (down) return degree - dist;
  }
  return degree;
}

// A four-bar phrase starting at `first_bar`. Bars 0-1 come from `head_seed` and bars 2-3 from
// `tail_seed`, so two phrases with the same head and different tails answer each other.
std::vector<MelodyNote> phrase(const MusicComposer::Song& song, int first_bar,
                               std::uint32_t head_seed, std::uint32_t tail_seed) {
  constexpr int kLow = 2, kHigh = 11;  // range, in scale degrees above the melody root
  constexpr int kSteps[] = {-2, -1, -1, 1, 1, 2};
  std::vector<MelodyNote> notes;
  Dice head(head_seed);
  Dice tail(tail_seed);
  const char* motif = kRhythms[head.pick(std::size(kRhythms))];
  const char* answer = kRhythms[head.pick(std::size(kRhythms))];
  int degree = 7;
  for (int b = 0; b < 4; ++b) {
    Dice& dice = b < 2 ? head : tail;
    const int bar = first_bar + b;
    const int chord = song.progression[static_cast<std::size_t>(bar) % song.progression.size()];
    const char* rhythm =
        b == 3 ? kEndings[dice.pick(std::size(kEndings))] : (b == 1 ? answer : motif);
    for (const Synth::Step& s : Synth::parse(rhythm)) {
      // Strong beats (every quarter note) land on the bar's chord; the rest step by the scale.
      if (s.index % 2 == 0)
        degree = nearest_chord_tone(degree, chord, dice);
      else
        degree += kSteps[dice.pick(std::size(kSteps))];
      degree = std::clamp(degree, kLow, kHigh);
      notes.push_back({bar, s.index, s.length, degree});
    }
  }
  // The phrase comes to rest on the root of its last chord.
  MelodyNote& last = notes.back();
  const int chord = song.progression[static_cast<std::size_t>(last.bar) % song.progression.size()];
  int root = chord;
  while (root + 7 <= kHigh && std::abs(root + 7 - last.degree) < std::abs(root - last.degree))
    root += 7;
  last.degree = root;
  return notes;
}

}  // namespace

std::size_t MusicComposer::frames(const Song& song) {
  return engine::Synth::frames_for(length(song), kSampleRate);
}

engine::ClipPtr MusicComposer::compose(const Song& song) {
  return std::make_shared<const engine::AudioClip>(song.name, render(song), kSampleRate);
}

engine::ClipPtr MusicComposer::compose_lazily(const Song& song) {
  return std::make_shared<const engine::AudioClip>(
      song.name, frames(song), [song] { return render(song); }, kSampleRate);
}

std::vector<float> MusicComposer::render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double bar_seconds = 4 * beat;
  const double step = bar_seconds / kStepsPerBar;
  Synth out(kSampleRate, length(song), true, song.seed);

  const std::vector<float> kick = render_drum(0, song.seed + 1);
  const std::vector<float> snare = render_drum(1, song.seed + 2);
  const std::vector<float> hat = render_drum(2, song.seed + 3);
  const auto drum = [&](const std::string& pattern, const std::vector<float>& hit, float gain,
                        double at) {
    if (pattern.empty()) return;
    out.sequence(pattern, at, step,
                 [&](double t, double, const Synth::Step& s) { out.mix(hit, t, gain * s.accent); });
  };

  const int bass_root = song.key;
  const int chord_low = song.key + 15;  // chord notes sit in [key + 15, key + 27)
  for (int bar = 0; bar < song.bars; ++bar) {
    const double at = bar * bar_seconds;
    const int chord = song.progression[static_cast<std::size_t>(bar) % song.progression.size()];
    drum(song.kick, kick, 0.9f, at);
    drum(song.snare, snare, 0.55f, at);
    drum(song.hat, hat, 0.18f, at);

    const int root = degree_midi(song, bass_root, chord % 7);
    out.sequence(song.bass, at, step, [&](double t, double held, const Synth::Step& s) {
      const int m = s.accent < 1.0f ? root + 7 : root;
      out.note(t, held * 0.9, Synth::note_hz(m), song.bass_tone);
    });

    std::vector<int> tones;
    for (int d : {chord, chord + 2, chord + 4}) {
      int m = degree_midi(song, song.key, d);
      while (m < chord_low) m += 12;
      while (m >= chord_low + 12) m -= 12;
      tones.push_back(m);
    }
    std::sort(tones.begin(), tones.end());
    tones.push_back(tones.front() + 12);
    int arp = 0;
    out.sequence(song.comp, at, step, [&](double t, double held, const Synth::Step& s) {
      if (song.arpeggio) {
        out.note(t, held, Synth::note_hz(tones[static_cast<std::size_t>(arp++ % 4)]), song.chords,
                 s.accent);
        return;
      }
      for (std::size_t i = 0; i + 1 < tones.size(); ++i)
        out.note(t, held, Synth::note_hz(tones[i]), song.chords, s.accent);
    });
  }

  // The melody: its phrase twice after the intro, the second time with a different ending.
  const int melody_root = song.key + 12;
  for (int first = song.intro_bars, pass = 0; first + 4 <= song.bars; first += 4, ++pass) {
    const std::uint32_t tail = song.seed * 31 + static_cast<std::uint32_t>(pass % 2) + 7;
    for (const MelodyNote& n : phrase(song, first, song.seed * 17 + 3, tail)) {
      const double t = n.bar * bar_seconds + n.step * (bar_seconds / kEighthsPerBar);
      const double held = n.length * (bar_seconds / kEighthsPerBar) * 0.85;
      out.note(t, held, Synth::note_hz(degree_midi(song, melody_root, n.degree)), song.lead);
    }
  }

  out.highpass(25);  // no DC or sub-audible drift
  out.normalize(kPeak);
  return std::move(out.samples());
}

}  // namespace game
