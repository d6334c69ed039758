#include "platform/sdl/beeper.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/recording/wav_writer.h"

namespace wv {
namespace {

// About 12 ms a callback: short enough that a frame click is heard with
// its frame.
constexpr int AUDIO_BUFFER_SAMPLES = 512;

// Audio drivers worth trying on this host: all that SDL offers except the
// ones that only stand in for a device, and ALSA or OSS only when their
// device files exist (ALSA prints a page of complaints otherwise; sndio
// goes through ALSA on this kind of host).
std::vector<std::string> candidate_drivers() {
  std::vector<std::string> names;
  if (const char* forced = SDL_getenv("SDL_AUDIODRIVER"); forced && *forced)
    return {forced};
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    std::string name = SDL_GetAudioDriver(i);
    if (name == "disk" || name == "dummy") continue;
    if ((name == "alsa" || name == "sndio") &&
        !std::filesystem::exists("/dev/snd"))
      continue;
    if (name == "dsp" && !std::filesystem::exists("/dev/dsp")) continue;
    names.push_back(name);
  }
  return names;
}

}  // namespace

SdlBeeper::~SdlBeeper() { close(); }

bool SdlBeeper::open(std::string& error) {
  if (state_ != State::WAITING) return state_ == State::OPEN;
  std::string tried;
  for (const std::string& driver : candidate_drivers()) {
    tried += (tried.empty() ? "" : ", ") + driver;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
    // The samples are made at the WAV rate; SDL converts to the device's.
    SDL_AudioSpec want{};
    want.freq = WAV_SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AUDIO_BUFFER_SAMPLES;
    want.callback = &SdlBeeper::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ != 0) {
      state_ = State::OPEN;
      SDL_PauseAudioDevice(device_, 0);
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  silence();
  error = "no audio device";
  if (!tried.empty()) error += " (tried " + tried + ")";
  return false;
}

void SdlBeeper::silence() {
  close();
  state_ = State::SILENT;
}

void SdlBeeper::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  samples_.clear();
  if (state_ == State::OPEN) state_ = State::SILENT;
}

void SdlBeeper::lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlBeeper::unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlBeeper::play(const Note& note) {
  if (state_ == State::SILENT) return;
  // Rendered outside the lock; the phase is only touched by this thread.
  std::vector<short> rendered;
  render_square(note, WAV_SAMPLE_RATE, phase_, rendered);
  lock();
  samples_.insert(samples_.end(), rendered.begin(), rendered.end());
  unlock();
}

double SdlBeeper::queued_s() {
  lock();
  std::size_t n = samples_.size();
  unlock();
  return static_cast<double>(n) / WAV_SAMPLE_RATE;
}

void SdlBeeper::callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlBeeper*>(self)->fill(reinterpret_cast<short*>(stream),
                                      bytes / static_cast<int>(sizeof(short)));
}

// Runs on the audio thread with the device locked.
void SdlBeeper::fill(short* out, int count) {
  auto n =
      std::min<std::size_t>(samples_.size(), static_cast<std::size_t>(count));
  std::copy_n(samples_.begin(), n, out);
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<long>(n));
  std::fill(out + n, out + count, short{0});
}

}  // namespace wv
