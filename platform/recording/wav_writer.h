// Writes everything the beeper plays to a WAV file: each note as a square
// wave at the time it starts sounding, silence between notes.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/note.h"

namespace wv {

constexpr int WAV_SAMPLE_RATE = 44100;

class WavWriter {
 public:
  explicit WavWriter(std::string path);
  // A note that starts sounding start_s seconds after the program started.
  void add(double start_s, const Note& note);
  // Write the file; false when it cannot be written.
  bool finish();

 private:
  std::string path_;
  std::vector<std::pair<double, Note>> notes_;
};

// Square-wave samples of a note (16-bit signed, mono) at the sample rate;
// phase carries over from call to call so notes that follow one another
// join cleanly (a note after a silence starts its wave afresh).
void render_square(const Note& note, int sample_rate, double& phase,
                   std::vector<short>& out);

}  // namespace wv
