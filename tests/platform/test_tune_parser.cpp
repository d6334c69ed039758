// The tune language read into notes, without sound or time: the expected
// notes are worked out here from what the text says (A of octave 4 is
// 440 Hz, a semitone a factor of 2^(1/12); a quarter note lasts 60/T
// seconds, L8 half of it, a dot adds half of the last part).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/services/tune.h"

namespace wv {
namespace {

using Kind = TuneNote::Kind;

struct Expected {
  Kind kind;
  double frequency_hz;
  double length_s;
  double articulation;
};

Expected note(double hz, double s, double articulation = 7.0 / 8.0) {
  return {Kind::NOTE, hz, s, articulation};
}
Expected rest(double s) { return {Kind::REST, 0, s, 1}; }
Expected mode(Kind kind) { return {kind, 0, 0, 1}; }

double semitones_from_a4(int n) { return 440.0 * std::pow(2.0, n / 12.0); }

struct Case {
  const char* tune;
  std::vector<Expected> notes;
};

const Case CASES[] = {
    // A quarter note at the start settings (T120 O4 L4 MN).
    {"A", {note(440, 0.5)}},
    {"C D E F G B",
     {note(semitones_from_a4(-9), 0.5), note(semitones_from_a4(-7), 0.5),
      note(semitones_from_a4(-5), 0.5), note(semitones_from_a4(-4), 0.5),
      note(semitones_from_a4(-2), 0.5), note(semitones_from_a4(2), 0.5)}},
    // Sharps (+ or #) and flats (-).
    {"C+ C# D- B-",
     {note(semitones_from_a4(-8), 0.5), note(semitones_from_a4(-8), 0.5),
      note(semitones_from_a4(-8), 0.5), note(semitones_from_a4(1), 0.5)}},
    // Octaves: O sets, > and < step, within 1..8.
    {"O5A >A <<A", {note(880, 0.5), note(1760, 0.5), note(440, 0.5)}},
    {"O1 < A", {note(55, 0.5)}},
    {"O8 > A", {note(440 * 16, 0.5)}},
    {"O9A O0A", {note(440 * 16, 0.5), note(55, 0.5)}},
    // Lengths: a number after the note, L for the default, dots.
    {"A8 A2 A1", {note(440, 0.25), note(440, 1), note(440, 2)}},
    {"L8 A A4", {note(440, 0.25), note(440, 0.5)}},
    {"A4. A4..", {note(440, 0.75), note(440, 0.875)}},
    {"A0 A99", {note(440, 2), note(440, 2.0 / 64)}},
    // Tempo: quarter notes a minute, within 32..255.
    {"T60 A", {note(440, 1)}},
    {"T10 A T999 A", {note(440, 60.0 / 32), note(440, 60.0 / 255)}},
    // Rests (R, P) take the lengths of notes.
    {"R P2 R8.", {rest(0.5), rest(1), rest(0.375)}},
    // Articulation: legato, staccato, normal.
    {"ML A MS A MN A",
     {note(440, 0.5, 1), note(440, 0.5, 0.75), note(440, 0.5, 7.0 / 8.0)}},
    // Background and foreground among the notes, in their order.
    {"MB A MF",
     {mode(Kind::BACKGROUND), note(440, 0.5), mode(Kind::FOREGROUND)}},
    // Lower case, blanks between a letter and its number, note numbers
    // read and left unused.
    {"t 60 o 5 a 8", {note(880, 0.5)}},
    {"N40 A", {note(440, 0.5)}},
    {"", {}},
};

TEST(TuneParser, NotesOfTheText) {
  for (const Case& c : CASES) {
    TuneSettings settings;
    const std::vector<TuneNote> notes = parse_tune(c.tune, settings);
    ASSERT_EQ(notes.size(), c.notes.size()) << c.tune;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const Expected& want = c.notes[i];
      EXPECT_EQ(notes[i].kind, want.kind) << c.tune << " #" << i;
      if (want.kind == Kind::NOTE) {
        EXPECT_NEAR(notes[i].frequency_hz, want.frequency_hz,
                    want.frequency_hz * 1e-6)
            << c.tune << " #" << i;
        EXPECT_FLOAT_EQ(notes[i].articulation, want.articulation)
            << c.tune << " #" << i;
      }
      if (want.kind == Kind::NOTE || want.kind == Kind::REST) {
        EXPECT_NEAR(notes[i].length_s, want.length_s, 1e-9)
            << c.tune << " #" << i;
      }
    }
  }
}

TEST(TuneParser, SettingsCarryOverToTheNextTune) {
  TuneSettings settings;
  EXPECT_TRUE(parse_tune("T60 O5 L2 MS", settings).empty());
  const std::vector<TuneNote> notes = parse_tune("A", settings);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(notes[0].frequency_hz, 880, 1e-3);
  EXPECT_NEAR(notes[0].length_s, 2, 1e-9);
  EXPECT_FLOAT_EQ(notes[0].articulation, 0.75f);
}

TEST(TuneParser, MAtTheEndAndStrayLettersAreHarmless) {
  TuneSettings settings;
  EXPECT_TRUE(parse_tune("M", settings).empty());
  EXPECT_TRUE(parse_tune("XYZ", settings).empty());
  const std::vector<TuneNote> notes = parse_tune("A-", settings);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(notes[0].frequency_hz, semitones_from_a4(-1), 1e-3);
}

}  // namespace
}  // namespace wv
