/*
 * Checks the synthesiser from text to samples: note names and patterns are parsed, notes are
 * rendered into buffers, and filters then change those buffers in place. Results are judged by
 * energy, peak level or equality between buffers, not against stored audio.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using engine::Synth;

namespace {

TEST(Synth, NoteNamesAndFrequencies) {
  struct Case {
    const char* name;
    int midi;
  };
  // Octaves start at C, with C4 at 60: F#3 is 48 + 6, and Bb2 is 36 + 11 - 1. An unknown letter, a
  // missing octave or a second octave digit gives -1.
  for (const Case c :
       {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb2", 46}, Case{"C0", 12},
        Case{"H2", -1}, Case{"C", -1}, Case{"C#", -1}, Case{"C45", -1}})
    EXPECT_EQ(Synth::midi(c.name), c.midi) << c.name;
  EXPECT_DOUBLE_EQ(Synth::note_hz(69), 440.0);
  EXPECT_NEAR(Synth::note_hz(60), 261.626, 1e-3);
  EXPECT_NEAR(Synth::note_hz(81) / Synth::note_hz(69), 2.0, 1e-12);
}

TEST(Synth, PatternsGiveStepsHoldsAndAccents) {
  // Spaces are optional between the one-character steps. Rests and holds take up an index but
  // return no step of their own, so nine positions give four steps at 0, 2, 4 and 8. Hits without
  // a pitch carry -1.
  const auto steps = Synth::parse("x.o- C4 - - . Eb5");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].index, 0);
  EXPECT_EQ(steps[0].midi, -1);
  EXPECT_EQ(steps[1].index, 2);
  EXPECT_EQ(steps[1].length, 2);
  EXPECT_LT(steps[1].accent, steps[0].accent);
  EXPECT_EQ(steps[2].index, 4);
  EXPECT_EQ(steps[2].midi, 60);
  EXPECT_EQ(steps[2].length, 3);
  EXPECT_EQ(steps[3].index, 8);
  EXPECT_EQ(steps[3].midi, 75);

  // A hold needs a sounding step directly before it, so one at the start or after a rest is
  // rejected, as is an unknown word.
  for (const char* bad : {"- x", "x . -", "x Q4", "C4 zz"})
    EXPECT_THROW(Synth::parse(bad), std::invalid_argument) << bad;
}

TEST(Synth, ALoopingBufferWrapsTailsToItsStartAOneShotCutsThem) {
  const Synth::Tone tone{Synth::Wave::Sine, {0.001, 0.0, 1.0f, 0.2}, 0.5f};
  Synth ring(8000, 1.0, true);
  Synth line(8000, 1.0, false);
  // The note is held until 0.95 s and its 0.2 s release runs to 1.15 s, so 0.15 s of it lies
  // beyond the one-second buffer.
  for (Synth* s : {&ring, &line}) s->note(0.9, 0.05, 300, tone);
  const auto energy = [](const Synth& s, double from, double to) {
    double e = 0;
    for (auto i = std::size_t(from * 8000); i < std::size_t(to * 8000); ++i)
      e += double(s.samples()[i]) * s.samples()[i];
    return e;
  };
  EXPECT_GT(energy(ring, 0.0, 0.1), 1.0) << "the release past the end rings at the start";
  EXPECT_EQ(energy(line, 0.0, 0.1), 0.0);
  // Wrapping only adds to the start; up to the end of the buffer both hold the same samples.
  EXPECT_DOUBLE_EQ(energy(ring, 0.9, 1.0), energy(line, 0.9, 1.0));
}

TEST(Synth, NoiseFollowsItsSeed) {
  const auto noise = [](std::uint32_t seed) {
    Synth s(8000, 0.1, false, seed);
    s.note(0, 0.1, 0, {Synth::Wave::Noise, {0.001, 0.0, 1.0f, 0.0}, 1.0f});
    return s.samples();
  };
  EXPECT_EQ(noise(7), noise(7));
  EXPECT_NE(noise(7), noise(8));
}

TEST(Synth, FiltersPassAndStopWhereTheyShould) {
  // A 50 Hz and a 4 kHz sine through each filter with its cutoff at 400 Hz.
  const auto level_after = [](double hz, void (Synth::*filter)(double), double cutoff) {
    // The sine has full amplitude, so the peak after filtering reads directly as the filter's
    // gain.
    Synth s(22050, 1.0, true);
    s.note(0, 1.0, hz, {Synth::Wave::Sine, {0.0, 0.0, 1.0f, 0.0}, 1.0f});
    (s.*filter)(cutoff);
    return s.peak();
  };
  // A first-order filter would let through about 0.1 at ten times a lowpass cutoff and 0.12 at an
  // eighth of a highpass one, so the upper bounds sit a little above those.
  EXPECT_GT(level_after(50, &Synth::lowpass, 400), 0.95f);
  EXPECT_LT(level_after(4000, &Synth::lowpass, 400), 0.15f);
  EXPECT_LT(level_after(50, &Synth::highpass, 400), 0.2f);
  EXPECT_GT(level_after(4000, &Synth::highpass, 400), 0.85f);

  Synth band(22050, 1.0, true);
  band.note(0, 1.0, 1000, {Synth::Wave::Sine, {0.0, 0.0, 1.0f, 0.0}, 1.0f});
  band.bandpass(1000, 4);
  EXPECT_NEAR(band.peak(), 1.0f, 0.05f) << "0 dB at the centre";
}

}  // namespace
