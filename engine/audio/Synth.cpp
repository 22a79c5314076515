/*
 * Builds one mono sound in samples_: notes and mixed-in samples are added to it, filters and level
 * changes rework all of it in place, and clip() copies the result out. In looping mode the buffer
 * is a ring, so sound running past either end is folded back in. Noise and random numbers share
 * rng_, so a seed repeats a sound only if the calls come in the same order.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the jump of a naive saw or square across one sample (`dt` = cycles per sample), which
// removes most of the aliasing a hard edge would fold back below the Nyquist frequency.
double poly_blep(double t, double dt) {
  // `t` is the phase in 0..1. The correction rises from -1 to 0 over the first sample after the
  // edge and from 0 to 1 over the last one before it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One-pole smoothing coefficient for a cutoff in Hz.
double one_pole(double cutoff_hz, int sample_rate) {
  return 1.0 - std::exp(-kTwoPi * cutoff_hz / sample_rate);
}

// A zero state would stay zero for ever, so the constructor replaces a zero seed.
std::uint32_t xorshift(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

}  // namespace

float Synth::Envelope::level(double t, double held) const {
  const auto adsr = [this](double u) -> double {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
    return sustain;
  };
  const double off = note_off(held);
  if (t < off) return static_cast<float>(adsr(t));
  if (release <= 0.0) return 0.0f;
  const double r = 1.0 - (t - off) / release;
  // A squared fall sounds like a natural decay rather than a linear ramp.
  return r <= 0.0 ? 0.0f : static_cast<float>(adsr(off) * r * r);
}

std::size_t Synth::frames_for(double seconds, int sample_rate) {
  return static_cast<std::size_t>(std::llround(seconds * sample_rate));
}

Synth::Synth(int sample_rate, double seconds, bool looping, std::uint32_t seed)
    : sample_rate_(sample_rate), looping_(looping), rng_(seed ? seed : 0x9E3779B9u) {
  if (sample_rate <= 0 || seconds <= 0.0)
    throw std::invalid_argument("synth: sample rate and length must be positive");
  samples_.assign(frames_for(seconds, sample_rate), 0.0f);
  // Scrambles small seeds so that seeds 1, 2, 3 give unrelated noise.
  for (int i = 0; i < 8; ++i) xorshift(rng_);
}

// `%` keeps the sign in C++: with 100 samples, -3 stays -3 and needs the added n to become 97,
// while 205 becomes 5.
std::size_t Synth::wrap_index(std::int64_t i) const {
  const auto n = static_cast<std::int64_t>(samples_.size());
  i %= n;
  return static_cast<std::size_t>(i < 0 ? i + n : i);
}

void Synth::note(double start, double held, double hz, const Tone& tone, float gain) {
  const double total = tone.env.note_off(held) + tone.env.release;
  const auto count = static_cast<std::int64_t>(std::ceil(total * sample_rate_));
  const auto first = static_cast<std::int64_t>(std::llround(start * sample_rate_));
  const auto n = static_cast<std::int64_t>(samples_.size());
  if (count <= 0 || (!looping_ && first >= n)) return;

  const double inv_rate = 1.0 / sample_rate_;
  // An equal ratio per sample gives an even glide in pitch: from 440 to 880 Hz over 1000 samples,
  // each step multiplies by about 1.00069.
  const double glide = tone.glide_to_hz > 0.0 && hz > 0.0
                           ? std::pow(tone.glide_to_hz / hz, 1.0 / static_cast<double>(count))
                           : 1.0;
  // A coefficient of 1 makes the low pass copy its input, which switches it off; 0 skips the high
  // pass.
  const double lp = tone.lowpass_hz > 0.0 ? one_pole(tone.lowpass_hz, sample_rate_) : 1.0;
  const double hp = tone.highpass_hz > 0.0 ? one_pole(tone.highpass_hz, sample_rate_) : 0.0;
  const double vib_depth = tone.vibrato_cents / 1200.0;
  const double amp = static_cast<double>(tone.volume) * gain;

  double freq = hz;
  double phase = 0.0;
  double lp_state = 0.0;
  double hp_state = 0.0;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t at = first + k;
    if (!looping_ && at >= n) break;
    const double t = static_cast<double>(k) * inv_rate;
    double f = freq;
    if (vib_depth != 0.0) f *= std::exp2(vib_depth * std::sin(kTwoPi * tone.vibrato_hz * t));
    // The cap holds the pitch to half the sample rate, and lets a single subtraction bring the
    // phase back below 1.
    const double dt = std::min(f * inv_rate, 0.5);

    double v = 0.0;
    switch (tone.wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Square: {
        const double pw = tone.pulse_width;
        // The wave rises at phase 0 and falls at pw. The shifted phase is 0 at pw, so the same
        // correction, subtracted, smooths the fall.
        v = (phase < pw ? 1.0 : -1.0) + poly_blep(phase, dt) -
            poly_blep(std::fmod(phase + 1.0 - pw, 1.0), dt);
        break;
      }
      case Wave::Saw:
        v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
        break;
      case Wave::Triangle:
        v = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Noise:
        v = random();
        break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    freq *= glide;

    lp_state += lp * (v - lp_state);
    v = lp_state;
    if (hp > 0.0) {
      hp_state += hp * (v - hp_state);
      v -= hp_state;
    }
    const double e = tone.env.level(t, held);
    // Skipped only after the oscillator and filters have moved on, so a note that starts before
    // the buffer enters it in mid-course.
    if (at < 0 && !looping_) continue;
    samples_[wrap_index(at)] += static_cast<float>(v * e * amp);
  }
}

void Synth::mix(const std::vector<float>& other, double start, float gain) {
  const auto first = static_cast<std::int64_t>(std::llround(start * sample_rate_));
  const auto n = static_cast<std::int64_t>(samples_.size());
  for (std::size_t k = 0; k < other.size(); ++k) {
    const std::int64_t at = first + static_cast<std::int64_t>(k);
    if (!looping_ && (at < 0 || at >= n)) continue;
    samples_[wrap_index(at)] += other[k] * gain;
  }
}

// At 0.25 s a step, a step with index 3 and length 2 starts 0.75 s after `start` and is held for
// 0.5 s.
void Synth::sequence(std::string_view pattern, double start, double step_seconds,
                     const std::function<void(double, double, const Step&)>& play) {
  for (const Step& s : parse(pattern))
    play(start + s.index * step_seconds, s.length * step_seconds, s);
}

// The filters passed in keep their state in variables captured by reference, so it carries over
// from the first pass to the second.
template <class Filter>
void Synth::run_filter(Filter filter) {
  // Round a ring, one pass settles the filter's state on the buffer's own end, so the second
  // pass starts where the loop ends and the seam stays smooth.
  if (looping_)
    for (float x : samples_) filter(x);
  for (float& x : samples_) x = filter(x);
}

void Synth::lowpass(double cutoff_hz) {
  const double a = one_pole(cutoff_hz, sample_rate_);
  double y = 0.0;
  run_filter([&](float x) {
    y += a * (x - y);
    return static_cast<float>(y);
  });
}

void Synth::highpass(double cutoff_hz) {
  const double a = one_pole(cutoff_hz, sample_rate_);
  double y = 0.0;
  run_filter([&](float x) {
    y += a * (x - y);
    return static_cast<float>(x - y);
  });
}

void Synth::bandpass(double centre_hz, double q) {
  // A biquad band pass with 0 dB gain at the centre.
  const double w = kTwoPi * centre_hz / sample_rate_;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  const double b0 = alpha / a0;
  const double a1 = -2.0 * std::cos(w) / a0;
  const double a2 = (1.0 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  run_filter([&](float xf) {
    const double x = xf;
    const double y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
    // The history shifts oldest first; otherwise x1 would be overwritten before x2 took its value.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
  });
}

void Synth::gain(float g) {
  for (float& x : samples_) x *= g;
}

float Synth::peak() const {
  float p = 0.0f;
  for (float x : samples_) p = std::max(p, std::abs(x));
  return p;
}

// A silent buffer is left alone, which avoids dividing by zero. A peak of 0.5 brought to 0.9 takes
// a gain of 1.8.
void Synth::normalize(float peak_level) {
  const float p = peak();
  if (p > 0.0f) gain(peak_level / p);
}

// Each fade is cut to the buffer's length, and where the two overlap both factors apply.
void Synth::fade(double in_seconds, double out_seconds) {
  const auto n = samples_.size();
  const auto in = std::min(n, static_cast<std::size_t>(in_seconds * sample_rate_));
  const auto out = std::min(n, static_cast<std::size_t>(out_seconds * sample_rate_));
  for (std::size_t i = 0; i < in; ++i) samples_[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / out;
}

// Keeps the top 24 bits, which a float holds exactly, for values from -1 up to but not including
// 1.
float Synth::random() {
  return static_cast<float>(xorshift(rng_) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

int Synth::random_int(int n) {
  return n <= 0 ? 0 : static_cast<int>(xorshift(rng_) % static_cast<std::uint32_t>(n));
}

ClipPtr Synth::clip(std::string name) const {
  return std::make_shared<const AudioClip>(std::move(name), samples_, sample_rate_, 1);
}

double Synth::note_hz(int midi) {
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

// "Bb3" gives 12 * 4 + 11 - 1 = 58 and "A4" gives 69. The octave must be a single digit. The
// lowest result is 11, for "Cb0", so -1 can only mean a bad name.
int Synth::midi(std::string_view name) {
  static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int semitone = kOffsets[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  return 12 * (name[i] - '0' + 1) + semitone;
}

// Each token takes one step, rests included. "x-.o" gives a hit at index 0 with length 2 and a
// half-strength one at index 3; hits carry -1 as their note. A '-' at the start or right after '.'
// throws.
std::vector<Synth::Step> Synth::parse(std::string_view pattern) {
  std::vector<Step> steps;
  int index = 0;
  bool can_hold = false;
  const auto add = [&](std::string_view token) {
    if (token == ".") {
      can_hold = false;
    } else if (token == "-") {
      if (!can_hold)
        throw std::invalid_argument("pattern '" + std::string(pattern) + "': '-' holds nothing");
      ++steps.back().length;
    } else if (token == "x" || token == "o") {
      steps.push_back({index, 1, -1, token == "x" ? 1.0f : 0.5f});
      can_hold = true;
    } else {
      const int m = midi(token);
      if (m < 0)
        throw std::invalid_argument("pattern '" + std::string(pattern) + "': '" +
                                    std::string(token) + "' is not a note");
      steps.push_back({index, 1, m, 1.0f});
      can_hold = true;
    }
    ++index;
  };
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (std::isspace(static_cast<unsigned char>(pattern[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[j]))) ++j;
    const std::string_view token = pattern.substr(i, j - i);
    // A token made only of these marks is split into characters, so "x.x-" is four steps; note
    // names begin with A to G and stay whole.
    if (token.find_first_not_of("xo.-") == std::string_view::npos)
      for (std::size_t c = 0; c < token.size(); ++c) add(token.substr(c, 1));
    else
      add(token);
    i = j;
  }
  return steps;
}

}  // namespace engine
