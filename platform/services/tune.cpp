#include "platform/services/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wv {
namespace {

constexpr float MIN_TEMPO = 32, MAX_TEMPO = 255;
constexpr float MIN_OCTAVE = 1, MAX_OCTAVE = 8;
constexpr float MIN_LENGTH = 1, MAX_LENGTH = 64;
// O4 A: the pitch the others are reckoned from.
constexpr double A4_HZ = 440;
constexpr float A4_OCTAVE = 4;
constexpr int A_SEMITONE = 9;
// Semitones above C of A B C D E F G.
constexpr int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};
constexpr float LEGATO = 1.0f, NORMAL = 7.0f / 8.0f, STACCATO = 3.0f / 4.0f;

class TuneReader {
 public:
  explicit TuneReader(const std::string& tune) : tune_(tune) {}

  // The next character past blanks, in upper case; '\0' at the end.
  char peek() {
    while (i_ < tune_.size() && tune_[i_] == ' ') ++i_;
    return i_ < tune_.size() ? static_cast<char>(std::toupper(
                                   static_cast<unsigned char>(tune_[i_])))
                             : '\0';
  }
  void skip() { ++i_; }
  // The digits that follow, or fallback when there are none.
  float number(float fallback) {
    peek();
    std::size_t start = i_;
    float value = 0;
    while (i_ < tune_.size() && tune_[i_] >= '0' && tune_[i_] <= '9')
      value = value * 10 + static_cast<float>(tune_[i_++] - '0');
    return i_ == start ? fallback : value;
  }
  int dots() {
    int n = 0;
    while (peek() == '.') {
      ++n;
      ++i_;
    }
    return n;
  }

 private:
  const std::string& tune_;
  std::size_t i_ = 0;
};

// A note of length 1/length at the tempo, each dot adding half the last.
double length_seconds(float length, int dots, float tempo) {
  double s = (4.0 / length) * (60.0 / tempo);
  double extra = s;
  for (int d = 0; d < dots; ++d) s += (extra /= 2);
  return s;
}

TuneNote item(TuneNote::Kind kind) {
  TuneNote note;
  note.kind = kind;
  return note;
}

}  // namespace

std::vector<TuneNote> parse_tune(const std::string& tune, TuneSettings& t) {
  std::vector<TuneNote> notes;
  TuneReader in(tune);
  auto note_length = [&] {
    float length = std::clamp(in.number(t.length), MIN_LENGTH, MAX_LENGTH);
    return length_seconds(length, in.dots(), t.tempo);
  };
  while (char c = in.peek()) {
    in.skip();
    if (c == 'T') {
      t.tempo = std::clamp(in.number(t.tempo), MIN_TEMPO, MAX_TEMPO);
    } else if (c == 'O') {
      t.octave = std::clamp(in.number(t.octave), MIN_OCTAVE, MAX_OCTAVE);
    } else if (c == 'L') {
      t.length = std::clamp(in.number(t.length), MIN_LENGTH, MAX_LENGTH);
    } else if (c == '<') {
      t.octave = std::max(MIN_OCTAVE, t.octave - 1);
    } else if (c == '>') {
      t.octave = std::min(MAX_OCTAVE, t.octave + 1);
    } else if (c == 'M') {
      char m = in.peek();
      in.skip();
      if (m == 'B') notes.push_back(item(TuneNote::Kind::BACKGROUND));
      if (m == 'F') notes.push_back(item(TuneNote::Kind::FOREGROUND));
      if (m == 'L') t.articulation = LEGATO;
      if (m == 'N') t.articulation = NORMAL;
      if (m == 'S') t.articulation = STACCATO;
    } else if (c >= 'A' && c <= 'G') {
      int semitone = SEMITONE[c - 'A'];
      char accidental = in.peek();
      if (accidental == '+' || accidental == '#') {
        ++semitone;
        in.skip();
      } else if (accidental == '-') {
        --semitone;
        in.skip();
      }
      double seconds = note_length();
      float frequency = static_cast<float>(
          A4_HZ * std::pow(2.0, (t.octave - A4_OCTAVE) +
                                    (semitone - A_SEMITONE) / 12.0));
      TuneNote note = item(TuneNote::Kind::NOTE);
      note.frequency_hz = frequency;
      note.length_s = seconds;
      note.articulation = t.articulation;
      notes.push_back(note);
    } else if (c == 'R' || c == 'P') {
      TuneNote rest = item(TuneNote::Kind::REST);
      rest.length_s = note_length();
      notes.push_back(rest);
    } else if (c == 'N') {
      in.number(0);  // note numbers are not used by this program
    }
  }
  return notes;
}

}  // namespace wv
