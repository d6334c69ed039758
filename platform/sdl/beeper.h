// The PC-98 beeper through an SDL audio device: notes are rendered as
// square waves when they are queued and the device's callback plays the
// samples in order. Without a device (muted, or none can be opened) every
// call does nothing.
#pragma once

#include <SDL.h>

#include <deque>
#include <string>

#include "platform/backend.h"

namespace wv {

class SdlBeeper {
 public:
  SdlBeeper() = default;
  ~SdlBeeper();
  SdlBeeper(const SdlBeeper&) = delete;
  SdlBeeper& operator=(const SdlBeeper&) = delete;

  // Open the default output device; false (with the reason) when there is
  // none. The beeper then stays silent.
  bool open(std::string& error);
  bool is_open() const { return device_ != 0; }
  // Stop the sound and close the device (also done on destruction).
  void close();
  // Append a note to the play queue.
  void play(const Note& note);
  // Seconds of sound queued and not yet played.
  double queued_s();

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  void fill(short* out, int count);

  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  double phase_ = 0;  // the wave's phase, carried from note to note
  std::deque<short>
      samples_;  // rendered and not yet played; under the device lock
};

}  // namespace wv
