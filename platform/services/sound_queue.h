// The beeper of the service layer: tones, the console beep and tunes queued
// on the backend's audio device in the order they were asked for, in the
// foreground (the call returns when its sound is over) or the background
// (MB: the call returns at once while the play queue has room); every
// sound recorded for the dumps, every note for the WAV capture.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/recording/wav_writer.h"
#include "platform/services/backend.h"
#include "platform/services/tune.h"

namespace wv {

// One sound as recorded for the dumps: frequency in Hz and length in ticks
// of 1/18.2 s (a tune's notes with their nominal length; beep as 0, 0).
struct ToneRecord {
  float frequency = 0;
  float ticks = 0;
};

constexpr double TICK_S = 1.0 / 18.2;

class SoundQueue {
 public:
  // wav_path "": no WAV capture.
  SoundQueue(Backend& backend, const std::string& wav_path);
  ~SoundQueue();

  // Sound the beeper at frequency Hz for ticks of 1/18.2 s.
  void tone(float frequency, float ticks);
  // Play a tune of the music language (platform/services/tune.h).
  void play_tune(const std::string& tune);
  // The console's short warning beep.
  void beep();
  const std::vector<ToneRecord>& tones() const { return tones_; }
  bool captures_wav() const { return wav_ != nullptr; }
  // Write the WAV capture (if any); false when it cannot be written.
  bool finish();

 private:
  void queue_note(float frequency, double seconds);

  Backend& backend_;
  bool background_music_ = false;
  double queue_end_s_ = 0;
  std::deque<double> note_ends_s_;
  std::vector<ToneRecord> tones_;
  std::unique_ptr<WavWriter> wav_;
  TuneSettings tune_;
};

}  // namespace wv
