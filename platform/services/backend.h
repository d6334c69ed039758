// What a backend supplies below the service layer: host events, time,
// presenting the composed screen and sounding notes. Three backends exist:
// the SDL window (platform/sdl), the headless one (platform/headless) and
// the web page (page/).
#pragma once

#include <string>
#include <vector>

#include "platform/machine/note.h"
#include "platform/machine/types.h"

namespace wv {

class Graphics;
class TextScreen;

class Backend {
 public:
  virtual ~Backend() = default;

  // True for the headless backend: virtual clock, no window, no audio.
  virtual bool is_virtual() const = 0;
  // Seconds since the backend started (real or virtual time).
  virtual double now_s() = 0;
  // Let time pass: sleep (servicing host events) or advance the virtual
  // clock. Called for the frame delay, timed waits and foreground sound.
  virtual void pass_time(double seconds) = 0;
  // Give the processor away for a moment while the program is idle.
  virtual void idle() = 0;
  // Append the key presses that arrived since the last call.
  virtual void poll_events(std::vector<KeyEvent>& out) = 0;
  // Live state of the SHIFT keys.
  virtual bool shift_down() = 0;
  // Show the screen if it changed (at most once per display refresh).
  virtual void present(const Graphics& gfx, const TextScreen& text) = 0;
  // Queue a note on the audio device (nothing when there is none).
  virtual void play_note(const Note& note) = 0;
  // Seconds of sound queued on the device and not yet played.
  virtual double queued_sound_s() = 0;
  // True once the user has closed the window: the program ends at once.
  virtual bool quit_requested() { return false; }
  // The model name for the window title.
  virtual void set_title(const std::string& /*title*/) {}
  // The disk's directory has changed (a file written, published or
  // removed); the page writes it back to the browser's storage.
  virtual void files_changed() {}
};

}  // namespace wv
