#include "platform/services/sound_queue.h"

#include <algorithm>

namespace wv {
namespace {

// Notes the play queue holds before a call has to wait for room: room for
// the start-up tune and a whole zoom-in animation of clicks behind it.
constexpr std::size_t PLAY_QUEUE_SIZE = 256;
// The console beep: a short tone of about 2 kHz.
constexpr float BEEP_FREQUENCY = 2000;
constexpr double BEEP_SECONDS = 0.1;

}  // namespace

SoundQueue::SoundQueue(Backend& backend, const std::string& wav_path)
    : backend_(backend) {
  if (!wav_path.empty()) wav_ = std::make_unique<WavWriter>(wav_path);
}

SoundQueue::~SoundQueue() = default;

void SoundQueue::queue_note(float frequency, double seconds) {
  if (seconds <= 0) return;
  double now = backend_.now_s();
  while (!note_ends_s_.empty() && note_ends_s_.front() <= now)
    note_ends_s_.pop_front();
  if (background_music_) {
    while (note_ends_s_.size() >= PLAY_QUEUE_SIZE) {
      backend_.pass_time(note_ends_s_.front() - now);
      now = backend_.now_s();
      note_ends_s_.pop_front();
    }
  }
  double start = std::max(now, queue_end_s_);
  queue_end_s_ = start + seconds;
  note_ends_s_.push_back(queue_end_s_);
  Note note{frequency, seconds};
  backend_.play_note(note);
  if (wav_) wav_->add(start, note);
  // In foreground mode a call returns when its sound is over.
  if (!background_music_) backend_.pass_time(queue_end_s_ - now);
}

void SoundQueue::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  queue_note(frequency, ticks * TICK_S);
}

void SoundQueue::beep() {
  tones_.push_back({0, 0});
  queue_note(BEEP_FREQUENCY, BEEP_SECONDS);
}

void SoundQueue::play_tune(const std::string& tune) {
  for (const TuneNote& note : parse_tune(tune, tune_)) {
    switch (note.kind) {
      case TuneNote::Kind::BACKGROUND:
        background_music_ = true;
        break;
      case TuneNote::Kind::FOREGROUND:
        background_music_ = false;
        break;
      case TuneNote::Kind::NOTE:
        tones_.push_back(
            {note.frequency_hz, static_cast<float>(note.length_s / TICK_S)});
        queue_note(note.frequency_hz, note.length_s * note.articulation);
        queue_note(0, note.length_s * (1 - note.articulation));
        break;
      case TuneNote::Kind::REST:
        queue_note(0, note.length_s);
        break;
    }
  }
}

bool SoundQueue::finish() { return !wav_ || wav_->finish(); }

}  // namespace wv
