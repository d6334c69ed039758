// The music language of the tunes, read into the notes it plays: T tempo,
// O octave, L default length, notes A-G with + # - and lengths and dots,
// R and P rests, < and >, MB MF (background and foreground), ML MN MS
// (legato, normal, staccato); lower case and blanks allowed, N numbers
// read and left unused. Pure: no sound, no time.
#pragma once

#include <string>
#include <vector>

namespace wv {

// The player's settings, kept from one tune to the next.
struct TuneSettings {
  float tempo = 120;                 // quarter notes a minute, 32..255
  float octave = 4;                  // 1..8; O4 A is 440 Hz
  float length = 4;                  // 1..64: 4 is a quarter note
  float articulation = 7.0f / 8.0f;  // the share of a note that sounds
};

// One item of a tune, in the order it plays.
struct TuneNote {
  enum class Kind { NOTE, REST, BACKGROUND, FOREGROUND };
  Kind kind = Kind::NOTE;
  float frequency_hz = 0;  // NOTE
  double length_s = 0;     // NOTE, REST: the written length, dots included
  float articulation = 1;  // NOTE: the share of length_s that sounds
};

// The notes of the tune text; settings is read and changed as the text
// says (T, O, L, <, >, ML, MN, MS).
std::vector<TuneNote> parse_tune(const std::string& tune,
                                 TuneSettings& settings);

}  // namespace wv
