// The service layer the logic sees: the text plane, the graphics pages and
// the disk as plain objects, and the services that reach the host through a
// backend — key traps and the keyboard buffer, the beeper, the clock, the
// frame delay, dumps and the end of the program. Platform ties its parts
// to the backend: the Keyboard (traps and buffer), the ScriptRunner (the
// steps of a key script), the SoundQueue (tones and tunes), and the dumps
// (dumps.cpp, written by platform/recording).
//
// Interruption points: read_key, wait_key_or_time, frame_delay and
// frame_shown. Only there are host events pumped, key-script steps
// released, and the handlers of trapped keys run (to their end, possibly
// nesting) before the call goes on.
#pragma once

#include <functional>
#include <string>

#include "platform/machine/graphics.h"
#include "platform/machine/text_screen.h"
#include "platform/machine/types.h"
#include "platform/recording/json_writer.h"
#include "platform/services/backend.h"
#include "platform/services/disk.h"
#include "platform/services/keyboard.h"
#include "platform/services/script.h"
#include "platform/services/script_runner.h"
#include "platform/services/sound_queue.h"

namespace wv {

// How the layer was started: taken off the command line by main.
struct PlatformOptions {
  std::string command_tail;  // the program's own words, joined by blanks
  std::string dump_dir;      // "" = no dumps
  std::string wav_path;      // "" = no WAV capture
  bool has_script = false;   // steps come from a script; the run ends with it
  Script script;
};

// One unit of the frame delay (wait_count) lasts 10 microseconds.
constexpr double DELAY_UNIT_S = 10e-6;
// Passes of the delay loop counted in one second by the calibration: the
// nominal speed that gives the reference pace (wait_count 4000, 40 ms a
// frame, a spin revolution of 72 frames in about 3 seconds).
constexpr float NOMINAL_LOOP_PASSES = 7000;

class Platform {
 public:
  Platform(Backend& backend, PlatformOptions options);
  ~Platform();

  TextScreen screen;
  Graphics gfx;
  Disk disk;

  // --- keyboard ---------------------------------------------------------
  // The handler to run when key n (1..14, 30) is pressed while its trap is on.
  void set_key_handler(int n, std::function<void()> handler);
  // Presses of key n from now on run its handler / are dropped.
  void key_trap_on(int n);
  void key_trap_off(int n);
  bool key_trap_is_on(int n) const;
  // The next character code waiting in the keyboard buffer (0..255), or -1
  // when none is waiting; never waits. An interruption point.
  int read_key();
  // Discard every character waiting in the keyboard buffer.
  void flush_keyboard();
  // 1 while a SHIFT key is held down, else 0.
  int shift_held();
  // Wait until the seconds have passed or a key is pressed; 0 waits for a
  // key only. The key stays in the buffer. An interruption point.
  void wait_key_or_time(float seconds);

  // --- sound ------------------------------------------------------------
  // Sound the beeper at frequency Hz for ticks of 1/18.2 s (queued).
  void tone(float frequency, float ticks);
  // Play a tune of the music language (T, O, L, notes A-G with + # - and
  // lengths, R, <, >, MB, MF, ML, MN, MS; lower case and blanks allowed).
  void play_tune(const std::string& tune);
  // The console's short warning beep.
  void beep();

  // --- clock and frames -------------------------------------------------
  // The frame delay: max(1, ceil(count)) units of DELAY_UNIT_S, servicing
  // events meanwhile. An interruption point.
  void frame_delay(float count);
  // A complete frame has just been made visible: counts it, presents the
  // screen. An interruption point.
  void frame_shown();
  // clear_graphics and clear the whole text screen.
  void clear_screen();

  // --- process ----------------------------------------------------------
  // The program's command line (host options removed), joined by blanks.
  const std::string& command_tail() const { return options_.command_tail; }
  // End the run with the status (throws ProgramExit, caught in main).
  [[noreturn]] void exit_program(int status = 0);
  // The logic's part of the state dump.
  void set_state_reporter(std::function<void(JsonWriter&)> reporter);
  // The window title (the model name); no effect headless.
  void set_title(const std::string& title);

  // --- dumps and records ------------------------------------------------
  // Write NAME.screen.txt, .attr.txt, .png, .page.png, .state.json into
  // the dump folder. A file that cannot be written is reported on stderr
  // and remembered (recording_failed).
  void write_dump(const std::string& name);
  // Write the dump "final" once (at the end of the run) and the WAV file.
  void finish_run();
  // A dump or the WAV file could not be written: the run fails.
  bool recording_failed() const { return recording_failed_; }
  const std::vector<ToneRecord>& tones() const { return sound_.tones(); }
  long frames() const { return frames_; }
  Backend& backend() { return backend_; }

 private:
  bool scripted() const;
  void service();
  bool release_step();
  void run_step(const ScriptStep& step);
  void idle_point();
  void present();
  void recording_error(const std::string& message);

  Backend& backend_;
  PlatformOptions options_;
  Keyboard keyboard_;
  ScriptRunner script_;
  SoundQueue sound_;
  long frames_ = 0;
  long frames_at_last_idle_ = 0;
  int empty_polls_ = 0;
  std::function<void(JsonWriter&)> reporter_;
  bool finished_ = false;
  bool recording_failed_ = false;
};

}  // namespace wv
