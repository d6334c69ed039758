// A note of the beeper, as the service layer queues it, a backend sounds it
// and the WAV capture records it.
#pragma once

namespace wv {

// A square wave of frequency_hz (0 = silence) for duration_s seconds,
// played after the notes queued before it.
struct Note {
  float frequency_hz = 0;
  double duration_s = 0;
};

}  // namespace wv
