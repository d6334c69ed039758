/*
 * Drives the program's run by polling: read_key, wait_key_or_time, frame_delay and frame_shown all
 * pass through service, which fetches key events, runs trap handlers or fills the key buffer,
 * releases due script steps and presents the screen. Handlers therefore run inside these calls,
 * and ProgramExit can be thrown out of them. Script steps are released in order through one index,
 * either by a count of shown frames or when the program goes idle. Sound is kept as a timeline of
 * note end times on the backend's clock, which decides when a call has to wait.
 */
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace wv {
namespace {

// The PC-98 keyboard buffer holds 16 characters; further presses are lost.
constexpr std::size_t KEY_BUFFER_SIZE = 16;
// Notes the play queue holds before a call has to wait for room: room for
// the start-up tune and a whole zoom-in animation of clicks behind it.
constexpr std::size_t PLAY_QUEUE_SIZE = 256;
// The console beep: a short tone of about 2 kHz.
constexpr float BEEP_FREQUENCY = 2000;
constexpr double BEEP_SECONDS = 0.1;

}  // namespace

Platform::Platform(Backend& backend, PlatformOptions options)
    : backend_(backend), options_(std::move(options)) {
  if (!options_.wav_path.empty())
    wav_ = std::make_unique<WavWriter>(options_.wav_path);
  // The listener keeps this pointer, so the object must stay where it is while disk can call it.
  disk.set_change_listener([this] { backend_.files_changed(); });
}

Platform::~Platform() = default;

// A virtual backend counts as scripted even without steps, so the first idle point then ends the
// run.
bool Platform::scripted() const {
  return options_.has_script || backend_.is_virtual();
}

// --- interruption points --------------------------------------------------

void Platform::service() {
  std::vector<KeyEvent> arrived;
  backend_.poll_events(arrived);
  // Quitting comes before delivery: the keys of this poll are dropped, and finish_run has to come
  // before the throw so that the final dump and the sound file are written.
  if (backend_.quit_requested()) {
    finish_run();
    throw ProgramExit{0};
  }
  for (const auto& key : arrived) deliver(key);
  while (next_step_is_due()) release_step();
  present();
}

void Platform::deliver(const KeyEvent& key) {
  if (key.trap != 0) {
    // A press of a trapped key that is switched off is lost; it does not go to the character
    // buffer.
    if (key.trap < 0 || key.trap > MAX_TRAP || !trap_on_[key.trap]) return;
    // A copy: the handler may install other handlers while it runs.
    std::function<void()> handler = handlers_[key.trap];
    if (handler) handler();
    return;
  }
  if (buffer_.size() < KEY_BUFFER_SIZE) buffer_.push_back(key.code);
}

// A negative at_frames is never due here; such a step waits for an idle point or a key wait.
bool Platform::next_step_is_due() const {
  if (next_step_ >= options_.script.steps.size()) return false;
  const auto& step = options_.script.steps[next_step_];
  return step.at_frames >= 0 && frames_since_release_ >= step.at_frames;
}

bool Platform::release_step() {
  // The index moves on and the step is copied before it runs, because a key handler may call
  // service again and must not release the same step twice.
  const ScriptStep step = options_.script.steps[next_step_++];
  frames_since_release_ = 0;
  // The shift state of a key step holds until the next step is released, so shift_held can still
  // see it after the key was read.
  script_shift_ = step.kind == ScriptStep::Kind::KEY && !step.keys.empty() &&
                  step.keys.front().shift;
  run_step(step);
  return step.kind == ScriptStep::Kind::KEY;
}

void Platform::run_step(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::KEY:
      for (const auto& key : step.keys) deliver(key);
      break;
    case ScriptStep::Kind::WAIT:
      backend_.pass_time(step.seconds);
      break;
    case ScriptStep::Kind::DUMP:
      write_dump(step.text);
      break;
    case ScriptStep::Kind::DISK:
      if (step.text == "out") disk.set_out(true);
      if (step.text == "in") disk.set_out(false);
      if (step.text == "protect") disk.set_protected(true);
      if (step.text == "unprotect") disk.set_protected(false);
      if (step.text == "full") disk.set_full(true);
      if (step.text == "free") disk.set_full(false);
      break;
  }
}

// The program is idle (two empty polls in a row). With a script, release
// the next steps up to and including one key; with none left, the run ends.
void Platform::idle_point() {
  // Animating means that at least one frame was shown since the previous idle point.
  bool animating = frames_ != frames_at_last_idle_;
  frames_at_last_idle_ = frames_;
  if (!scripted()) {
    if (!animating) backend_.idle();
    return;
  }
  const auto& steps = options_.script.steps;
  while (true) {
    if (next_step_ >= steps.size()) {
      finish_run();
      throw ProgramExit{0};
    }
    const auto& step = steps[next_step_];
    // An @N step waits for its frames while frames are still being shown;
    // once nothing moves any more it is released, so a run cannot hang.
    if (step.at_frames >= 0 && frames_since_release_ < step.at_frames &&
        animating)
      return;
    // A key step ends the release even when its key was trapped and left the buffer empty.
    if (release_step()) return;
    if (!buffer_.empty()) return;
  }
}

// --- keyboard ---------------------------------------------------------------

void Platform::set_key_handler(int n, std::function<void()> handler) {
  if (n >= 0 && n <= MAX_TRAP) handlers_[n] = std::move(handler);
}

void Platform::key_trap_on(int n) {
  if (n >= 0 && n <= MAX_TRAP) trap_on_[n] = true;
}

void Platform::key_trap_off(int n) {
  if (n >= 0 && n <= MAX_TRAP) trap_on_[n] = false;
}

bool Platform::key_trap_is_on(int n) const {
  return n >= 0 && n <= MAX_TRAP && trap_on_[n];
}

// Returns -1 when there is no key. The first empty poll only counts; the second in a row runs the
// idle point, which may put a key into the buffer for this same call.
int Platform::read_key() {
  service();
  if (buffer_.empty() && ++empty_polls_ >= 2) {
    empty_polls_ = 0;
    idle_point();
  }
  if (buffer_.empty()) return -1;
  empty_polls_ = 0;
  int code = buffer_.front();
  buffer_.pop_front();
  return code;
}

void Platform::flush_keyboard() { buffer_.clear(); }

int Platform::shift_held() {
  return (script_shift_ || backend_.shift_down()) ? 1 : 0;
}

void Platform::wait_key_or_time(float seconds) {
  // Zero or negative seconds means a wait without a time limit.
  const bool limited = seconds > 0;
  const double deadline = backend_.now_s() + (limited ? seconds : 0);
  const auto& steps = options_.script.steps;
  while (true) {
    service();
    // The key stays in the buffer for read_key. A trapped key runs its handler but does not end
    // the wait.
    if (!buffer_.empty()) return;
    double now = backend_.now_s();
    if (limited && now >= deadline) return;
    if (!scripted()) {
      // Nothing to do but wait: give the processor away.
      if (limited)
        backend_.pass_time(std::min(0.02, deadline - now));
      else
        backend_.idle();
      continue;
    }
    // With no steps left no key can come from the script: a timed wait runs out its time, an
    // unlimited one ends the run.
    if (next_step_ >= steps.size()) {
      if (!limited) {
        finish_run();
        throw ProgramExit{0};
      }
      backend_.pass_time(deadline - now);
      return;
    }
    const auto& step = steps[next_step_];
    if (step.at_frames >= 0 && frames_since_release_ < step.at_frames &&
        limited) {
      // No frame is shown during a wait: the step can only come later.
      backend_.pass_time(deadline - now);
      return;
    }
    if (step.kind == ScriptStep::Kind::WAIT && limited) {
      // A wait step that outlasts the timed wait ends it; the rest of it is
      // not carried over.
      ++next_step_;
      frames_since_release_ = 0;
      script_shift_ = false;
      // With 1 s left, a 3 s step passes 1 s and returns; a 0.4 s step passes 0.4 s and the loop
      // goes on toward the same deadline.
      if (step.seconds >= deadline - now) {
        backend_.pass_time(deadline - now);
        return;
      }
      backend_.pass_time(step.seconds);
      continue;
    }
    release_step();
  }
}

// --- sound ------------------------------------------------------------------

void Platform::queue_note(float frequency, double seconds) {
  // Tunes rely on this: with articulation 1 the silence after a note has length zero and must add
  // nothing.
  if (seconds <= 0) return;
  double now = backend_.now_s();
  while (!note_ends_s_.empty() && note_ends_s_.front() <= now)
    note_ends_s_.pop_front();
  if (background_music_) {
    // When the queue is full, wait until its oldest note has ended, which frees one place.
    while (note_ends_s_.size() >= PLAY_QUEUE_SIZE) {
      backend_.pass_time(note_ends_s_.front() - now);
      now = backend_.now_s();
      note_ends_s_.pop_front();
    }
  }
  // A note starts when the queue ends, or now if it has run dry: at 10.0 with the queue ending at
  // 10.5, a 0.25 s note runs from 10.5 to 10.75.
  double start = std::max(now, queue_end_s_);
  queue_end_s_ = start + seconds;
  note_ends_s_.push_back(queue_end_s_);
  Note note{frequency, seconds};
  backend_.play_note(note);
  if (wav_) wav_->add(start, note);
  // In foreground mode a call returns when its sound is over.
  if (!background_music_) backend_.pass_time(queue_end_s_ - now);
}

void Platform::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  queue_note(frequency, ticks * TICK_S);
}

void Platform::beep() {
  tones_.push_back({0, 0});
  queue_note(BEEP_FREQUENCY, BEEP_SECONDS);
}

// Tempo, octave, length, articulation and the MB/MF mode outlive the call, so a later tune starts
// with the settings this one leaves.
void Platform::play_tune(const std::string& tune) {
  TuneState& t = tune_;
  std::size_t i = 0;
  // Skips blanks and returns the next character in upper case without consuming it; NUL at the end
  // stops the main loop.
  auto peek = [&]() -> char {
    while (i < tune.size() && tune[i] == ' ') ++i;
    return i < tune.size() ? static_cast<char>(std::toupper(
                                 static_cast<unsigned char>(tune[i])))
                           : '\0';
  };
  // Without digits the fallback is returned, so a bare T, O or L keeps its current value.
  auto number = [&](float fallback) {
    peek();
    std::size_t start = i;
    float value = 0;
    while (i < tune.size() && tune[i] >= '0' && tune[i] <= '9')
      value = value * 10 + static_cast<float>(tune[i++] - '0');
    return i == start ? fallback : value;
  };
  // At tempo 120 a length of 4 gives 0.5 s; one dot makes it 0.75 s, two dots 0.875 s.
  auto note_seconds = [&](float length, int dots) {
    double s = (4.0 / length) * (60.0 / t.tempo);
    double extra = s;
    for (int d = 0; d < dots; ++d) s += (extra /= 2);
    return s;
  };
  auto dots = [&]() {
    int n = 0;
    while (peek() == '.') {
      ++n;
      ++i;
    }
    return n;
  };
  static const int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  while (char c = peek()) {
    ++i;
    if (c == 'T') {
      t.tempo = std::clamp(number(t.tempo), 32.0f, 255.0f);
    } else if (c == 'O') {
      t.octave = std::clamp(number(t.octave), 1.0f, 8.0f);
    } else if (c == 'L') {
      t.length = std::clamp(number(t.length), 1.0f, 64.0f);
    } else if (c == '<') {
      t.octave = std::max(1.0f, t.octave - 1);
    } else if (c == '>') {
      t.octave = std::min(8.0f, t.octave + 1);
    } else if (c == 'M') {
      char m = peek();
      ++i;
      if (m == 'B') background_music_ = true;
      if (m == 'F') background_music_ = false;
      if (m == 'L') t.articulation = 1.0f;
      if (m == 'N') t.articulation = 7.0f / 8.0f;
      if (m == 'S') t.articulation = 3.0f / 4.0f;
    } else if (c >= 'A' && c <= 'G') {
      int semitone = SEMITONE[c - 'A'];
      char accidental = peek();
      if (accidental == '+' || accidental == '#') {
        ++semitone;
        ++i;
      } else if (accidental == '-') {
        --semitone;
        ++i;
      }
      // The length is read in its own statement because number and dots both advance i, and the
      // dots follow the digits.
      float length = std::clamp(number(t.length), 1.0f, 64.0f);
      double seconds = note_seconds(length, dots());
      // A in octave 4 is 440 Hz; C in the same octave lies 9 semitones lower, about 261.6 Hz.
      float frequency = static_cast<float>(
          440.0 * std::pow(2.0, (t.octave - 4) + (semitone - 9) / 12.0));
      // The log takes the full written length, while the sound is shortened: 0.5 s at 7/8 becomes
      // 0.4375 s of tone and 0.0625 s of silence.
      tones_.push_back({frequency, static_cast<float>(seconds / TICK_S)});
      queue_note(frequency, seconds * t.articulation);
      queue_note(0, seconds * (1 - t.articulation));
    } else if (c == 'R' || c == 'P') {
      float length = std::clamp(number(t.length), 1.0f, 64.0f);
      queue_note(0, note_seconds(length, dots()));
    } else if (c == 'N') {
      // The digits still have to be consumed.
      number(0);  // note numbers are not used by this program
    }
  }
}

// --- clock and frames -------------------------------------------------------

float Platform::clock_seconds() {
  double since_midnight;
  if (backend_.is_virtual()) {
    since_midnight = backend_.now_s();
  } else {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    since_midnight =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  }
  // Whole seconds, wrapped at midnight: a virtual clock at 86401.7 gives 1.
  return static_cast<float>(std::floor(std::fmod(since_midnight, 86400.0)));
}

void Platform::frame_delay(float count) {
  // A fraction counts as a whole pass and the least is one: 2.1 gives 3 passes, 0 gives 1.
  double passes = std::max(1.0, std::ceil(static_cast<double>(count)));
  // Show what was drawn before the delay, not after it.
  present();
  backend_.pass_time(passes * DELAY_UNIT_S);
  service();
}

void Platform::frame_shown() {
  // Both counters rise before service, so a step with at_frames 3 is released within the third
  // frame after the last release.
  ++frames_;
  ++frames_since_release_;
  service();
}

void Platform::clear_screen() {
  gfx.clear_graphics();
  screen.clear_all();
}

void Platform::present() { backend_.present(gfx, screen); }

// --- process ----------------------------------------------------------------

void Platform::exit_program(int status) { throw ProgramExit{status}; }

void Platform::set_state_reporter(std::function<void(JsonWriter&)> reporter) {
  reporter_ = std::move(reporter);
}

void Platform::set_title(const std::string& title) {
  backend_.set_title(title);
}

void Platform::finish_run() {
  if (finished_) return;
  // Set before the writing, so a second call does nothing.
  finished_ = true;
  if (!options_.dump_dir.empty()) write_dump("final");
  if (wav_) wav_->finish();
}

}  // namespace wv
