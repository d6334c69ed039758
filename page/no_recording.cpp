// The page records nothing: it has no dump folder and no WAV capture (the
// host options that ask for them are the desktop's), so it leaves out the
// writers, and with them the C++ streams they write through.
#include <string>
#include <utility>

#include "platform/recording/wav_writer.h"
#include "platform/services/platform.h"

namespace wv {

void Platform::write_dump(const std::string& /*name*/) {}

void Platform::recording_error(const std::string& /*message*/) {
  recording_failed_ = true;
}

WavWriter::WavWriter(std::string path) : path_(std::move(path)) {}

void WavWriter::add(double /*start_s*/, const Note& /*note*/) {}

bool WavWriter::finish() { return false; }

}  // namespace wv
