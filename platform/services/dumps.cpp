// The dumps of the service layer: the state as JSON (the logic's part from
// its reporter, then the frames, the sounds and the clock) beside the
// screen, written by the recording layer.
#include <cstdio>

#include "platform/recording/dump.h"
#include "platform/services/platform.h"

namespace wv {
namespace {

std::string tones_json(const std::vector<ToneRecord>& tones) {
  std::string out = "[";
  for (std::size_t i = 0; i < tones.size(); ++i) {
    if (i) out += ", ";
    out += '[';
    out += JsonWriter::format(tones[i].frequency);
    out += ", ";
    out += JsonWriter::format(tones[i].ticks);
    out += ']';
  }
  out += ']';
  return out;
}

}  // namespace

void Platform::write_dump(const std::string& name) {
  if (options_.dump_dir.empty()) return;
  JsonWriter json;
  if (reporter_) reporter_(json);
  json.number("frames", static_cast<double>(frames_));
  json.raw("tones", tones_json(sound_.tones()));
  json.number("clock", backend_.now_s());
  std::string error;
  if (!write_dump_files(options_.dump_dir, name, screen, gfx, json.text(),
                        error))
    recording_error(error);
}

void Platform::recording_error(const std::string& message) {
  std::fprintf(stderr, "wireview: %s\n", message.c_str());
  recording_failed_ = true;
}

}  // namespace wv
