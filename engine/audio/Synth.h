#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Builds sounds in code: a mono float buffer of fixed length into which notes are mixed, then
// filtered and scaled into an AudioClip. A looping buffer is a ring: whatever runs past its end
// (a release tail, an echo) wraps to its start, and its filters run round the ring, so the clip
// repeats with no seam. Deterministic: the noise comes from a PRNG seeded at construction and
// advanced only by this buffer's own calls.
class Synth {
 public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };

  // Attack, decay and release in seconds; sustain a level in [0, 1]. The attack always runs
  // to its peak, so a note held 0 s is a strike that dies away over the release.
  struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.1;
    // Level `t` seconds after the note began, for a note held `held` seconds.
    float level(double t, double held) const;
    // When the release begins: the note's hold, or the end of the attack if that is later.
    double note_off(double held) const { return held > attack ? held : attack; }
  };

  // How one note sounds.
  struct Tone {
    Wave wave = Wave::Sine;
    Envelope env;
    float volume = 0.5f;
    float pulse_width = 0.5f;    // Square: fraction of the cycle spent high
    double glide_to_hz = 0.0;    // > 0: the pitch slides exponentially to this by the note's end
    double vibrato_hz = 0.0;     // rate of a pitch wobble
    double vibrato_cents = 0.0;  // its depth (100 cents = a semitone)
    double lowpass_hz = 0.0;     // > 0: a one-pole low pass on this note alone
    double highpass_hz = 0.0;    // > 0: a one-pole high pass on this note alone
  };

  // One event of a pattern, in steps from the pattern's start.
  struct Step {
    int index = 0;
    int length = 1;
    int midi = -1;  // MIDI note number; -1 for an unpitched hit
    float accent = 1.0f;
  };

  Synth(int sample_rate, double seconds, bool looping = false, std::uint32_t seed = 1);

  // The frames a Synth of this length holds: what a lazily rendered clip announces up front.
  static std::size_t frames_for(double seconds, int sample_rate);

  int sample_rate() const { return sample_rate_; }
  double seconds() const { return static_cast<double>(samples_.size()) / sample_rate_; }
  bool looping() const { return looping_; }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }

  // Mixes a note that begins `start` seconds in, is held `held` seconds and then released.
  void note(double start, double held, double hz, const Tone& tone, float gain = 1.0f);
  // Mixes `other` (same sample rate) in from `start` seconds; wraps round a looping buffer.
  void mix(const std::vector<float>& other, double start, float gain = 1.0f);
  // Calls `play(start_seconds, held_seconds, step)` for each event of `pattern` (see parse()),
  // the first step at `start` seconds, each step `step_seconds` long.
  void sequence(std::string_view pattern, double start, double step_seconds,
                const std::function<void(double, double, const Step&)>& play);

  // Whole-buffer filters: one-pole low and high pass, and a two-pole band pass with its peak
  // at 0 dB (q = centre / bandwidth).
  void lowpass(double cutoff_hz);
  void highpass(double cutoff_hz);
  void bandpass(double centre_hz, double q);
  void gain(float g);
  // Scales so the loudest sample is `peak`; a silent buffer stays silent.
  void normalize(float peak);
  // Linear fades at the ends, seconds; for one-shots whose last sample must reach zero.
  void fade(double in_seconds, double out_seconds);
  float peak() const;

  // Uniform in [-1, 1), from this buffer's PRNG.
  float random();
  // Uniform integer in [0, n).
  int random_int(int n);

  ClipPtr clip(std::string name) const;

  // Equal temperament, A4 (MIDI 69) = 440 Hz.
  static double note_hz(int midi);
  // "C4" = 60, "F#3", "Bb2"; -1 when the name is not a note.
  static int midi(std::string_view name);
  // Whitespace-separated tokens: a note name, "x" (a hit) or "o" (a soft hit), "." (a rest),
  // "-" (holds the previous event one more step). A token made only of x, o, . and - is one
  // step per character, so "x.o. x.xx" is eight steps. Throws std::invalid_argument otherwise.
  static std::vector<Step> parse(std::string_view pattern);

 private:
  std::size_t wrap_index(std::int64_t i) const;
  template <class Filter>
  void run_filter(Filter filter);

  int sample_rate_;
  bool looping_;
  std::uint32_t rng_;
  std::vector<float> samples_;
};

}  // namespace engine
