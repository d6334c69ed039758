// The PC-98 beeper through an SDL audio device: notes are rendered as
// square waves when they are queued and the device's callback plays the
// samples in order. Notes queued before the device is open wait for it;
// without a device (muted, or none can be opened) every call does nothing.
#pragma once

#include <SDL.h>

#include <deque>
#include <string>

#include "platform/services/backend.h"

namespace wv {

class SdlBeeper {
 public:
  SdlBeeper() = default;
  ~SdlBeeper();
  SdlBeeper(const SdlBeeper&) = delete;
  SdlBeeper& operator=(const SdlBeeper&) = delete;

  // Open the default output device and start playing what is queued;
  // false (with the reason) when there is none: the beeper is then silent.
  bool open(std::string& error);
  // No sound from now on (muted, or no device).
  void silence();
  bool opened() const { return state_ != State::WAITING; }
  // Append a note to the play queue.
  void play(const Note& note);
  // Seconds of sound queued and not yet played.
  double queued_s();
  // Stop the sound and close the device (also done on destruction).
  void close();

 private:
  enum class State { WAITING, OPEN, SILENT };

  static void callback(void* self, Uint8* stream, int bytes);
  void fill(short* out, int count);
  void lock();
  void unlock();

  State state_ = State::WAITING;
  SDL_AudioDeviceID device_ = 0;
  double phase_ = 0;  // the wave's phase, carried from note to note
  // Rendered and not yet played; under the device lock once it is open.
  std::deque<short> samples_;
};

}  // namespace wv
