#include "platform/services/platform.h"

#include <algorithm>
#include <cmath>

namespace wv {

Platform::Platform(Backend& backend, PlatformOptions options)
    : backend_(backend),
      options_(std::move(options)),
      script_(std::move(options_.script)),
      sound_(backend, options_.wav_path) {
  disk.set_change_listener([this] { backend_.files_changed(); });
}

Platform::~Platform() = default;

bool Platform::scripted() const {
  return options_.has_script || backend_.is_virtual();
}

// --- interruption points --------------------------------------------------

void Platform::service() {
  std::vector<KeyEvent> arrived;
  backend_.poll_events(arrived);
  if (backend_.quit_requested()) {
    finish_run();
    throw ProgramExit{0};
  }
  for (const auto& key : arrived) keyboard_.deliver(key);
  while (script_.next_is_due()) release_step();
  present();
}

bool Platform::release_step() {
  const ScriptStep step = script_.release();
  run_step(step);
  return step.kind == ScriptStep::Kind::KEY;
}

void Platform::run_step(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::KEY:
      for (const auto& key : step.keys) keyboard_.deliver(key);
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
  bool animating = frames_ != frames_at_last_idle_;
  frames_at_last_idle_ = frames_;
  if (!scripted()) {
    if (!animating) backend_.idle();
    return;
  }
  while (true) {
    if (script_.done()) {
      finish_run();
      throw ProgramExit{0};
    }
    // An @N step waits for its frames while frames are still being shown;
    // once nothing moves any more it is released, so a run cannot hang.
    if (script_.waits_for_frames() && animating) return;
    if (release_step()) return;
    if (!keyboard_.empty()) return;
  }
}

// --- keyboard ---------------------------------------------------------------

void Platform::set_key_handler(int n, std::function<void()> handler) {
  keyboard_.set_handler(n, std::move(handler));
}

void Platform::key_trap_on(int n) { keyboard_.trap_on(n); }

void Platform::key_trap_off(int n) { keyboard_.trap_off(n); }

bool Platform::key_trap_is_on(int n) const { return keyboard_.trap_is_on(n); }

int Platform::read_key() {
  service();
  if (keyboard_.empty() && ++empty_polls_ >= 2) {
    empty_polls_ = 0;
    idle_point();
  }
  if (keyboard_.empty()) return -1;
  empty_polls_ = 0;
  return keyboard_.take();
}

void Platform::flush_keyboard() { keyboard_.flush(); }

int Platform::shift_held() {
  return (script_.shift() || backend_.shift_down()) ? 1 : 0;
}

void Platform::wait_key_or_time(float seconds) {
  const bool limited = seconds > 0;
  const double deadline = backend_.now_s() + (limited ? seconds : 0);
  while (true) {
    service();
    if (!keyboard_.empty()) return;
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
    if (script_.done()) {
      if (!limited) {
        finish_run();
        throw ProgramExit{0};
      }
      backend_.pass_time(deadline - now);
      return;
    }
    if (script_.waits_for_frames() && limited) {
      // No frame is shown during a wait: the step can only come later.
      backend_.pass_time(deadline - now);
      return;
    }
    if (script_.next().kind == ScriptStep::Kind::WAIT && limited) {
      // A wait step that outlasts the timed wait ends it; the rest of it is
      // not carried over.
      const ScriptStep step = script_.release();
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

void Platform::tone(float frequency, float ticks) {
  sound_.tone(frequency, ticks);
}

void Platform::beep() { sound_.beep(); }

void Platform::play_tune(const std::string& tune) { sound_.play_tune(tune); }

// --- clock and frames -------------------------------------------------------

void Platform::frame_delay(float count) {
  double passes = std::max(1.0, std::ceil(static_cast<double>(count)));
  // Show what was drawn before the delay, not after it.
  present();
  backend_.pass_time(passes * DELAY_UNIT_S);
  service();
}

void Platform::frame_shown() {
  ++frames_;
  script_.frame_shown();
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
  finished_ = true;
  if (!options_.dump_dir.empty()) write_dump("final");
  if (!sound_.finish())
    recording_error("cannot write the WAV file " + options_.wav_path);
}

}  // namespace wv
