#include "platform/recording/wav_writer.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <utility>

namespace wv {
namespace {

// Peak level of the square wave: a quarter of full scale, loud enough to
// hear and far from clipping.
constexpr short SQUARE_AMPLITUDE = 8192;

void put_u16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The 44-byte RIFF header of 16-bit mono PCM with data_bytes of samples.
std::string wav_header(std::uint32_t data_bytes, int sample_rate) {
  std::string h;
  h += "RIFF";
  put_u32(h, 36 + data_bytes);
  h += "WAVEfmt ";
  put_u32(h, 16);  // size of the fmt chunk
  put_u16(h, 1);   // PCM
  put_u16(h, 1);   // mono
  put_u32(h, static_cast<std::uint32_t>(sample_rate));
  put_u32(h, static_cast<std::uint32_t>(sample_rate) * 2);  // bytes a second
  put_u16(h, 2);                                            // bytes a sample
  put_u16(h, 16);                                           // bits a sample
  h += "data";
  put_u32(h, data_bytes);
  return h;
}

}  // namespace

void render_square(const Note& note, int sample_rate, double& phase,
                   std::vector<short>& out) {
  long count = std::lround(note.duration_s * sample_rate);
  if (count <= 0) return;
  out.reserve(out.size() + static_cast<std::size_t>(count));
  if (note.frequency_hz <= 0) {
    // The beeper is off: silence; the next note starts its wave afresh.
    out.insert(out.end(), static_cast<std::size_t>(count), short{0});
    phase = 0;
    return;
  }
  const double step = note.frequency_hz / static_cast<double>(sample_rate);
  for (long i = 0; i < count; ++i) {
    out.push_back(phase < 0.5 ? SQUARE_AMPLITUDE
                              : static_cast<short>(-SQUARE_AMPLITUDE));
    phase += step;
    phase -= std::floor(phase);
  }
}

WavWriter::WavWriter(std::string path) : path_(std::move(path)) {}

void WavWriter::add(double start_s, const Note& note) {
  notes_.emplace_back(start_s, note);
}

bool WavWriter::finish() {
  std::vector<short> samples;
  double phase = 0;
  for (const auto& [start_s, note] : notes_) {
    // Silence up to the note's start; a note that starts a fraction of a
    // sample early (rounding) simply follows the one before.
    long start = std::lround(start_s * WAV_SAMPLE_RATE);
    if (start > static_cast<long>(samples.size())) {
      samples.resize(static_cast<std::size_t>(start), 0);
      phase = 0;
    }
    render_square(note, WAV_SAMPLE_RATE, phase, samples);
  }

  std::ofstream file(path_, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string bytes = wav_header(data_bytes, WAV_SAMPLE_RATE);
  bytes.reserve(bytes.size() + data_bytes);
  for (short s : samples) put_u16(bytes, static_cast<std::uint16_t>(s));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace wv
