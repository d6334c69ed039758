// The beeper's square wave and the WAV capture: pitch, length and the
// placement of notes in time, measured in the samples as a listener hears
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/recording/wav_writer.h"
#include "platform/services/platform.h"

namespace wv {
namespace {

// A stretch of sound between silences: where it starts, how long it lasts
// and its pitch from the rising edges of the square wave.
struct Sounding {
  double start_s = 0;
  double duration_s = 0;
  double frequency_hz = 0;
};

std::vector<Sounding> soundings(const std::vector<short>& samples, int rate) {
  std::vector<Sounding> found;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    std::size_t begin = i;
    std::vector<std::size_t> rising;
    for (; i < samples.size() && samples[i] != 0; ++i)
      if (samples[i] > 0 && (i == begin || samples[i - 1] < 0))
        rising.push_back(i);
    Sounding s;
    s.start_s = static_cast<double>(begin) / rate;
    s.duration_s = static_cast<double>(i - begin) / rate;
    if (rising.size() >= 2)
      s.frequency_hz = static_cast<double>(rising.size() - 1) * rate /
                       static_cast<double>(rising.back() - rising.front());
    found.push_back(s);
  }
  return found;
}

struct WavFile {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<short> samples;
};

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k)
    v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}

WavFile read_wav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)),
                std::istreambuf_iterator<char>());
  WavFile w;
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 ||
      b.compare(8, 8, "WAVEfmt ") != 0 || b.compare(36, 4, "data") != 0)
    return w;
  w.format = static_cast<std::uint16_t>(le(b, 20, 2));
  w.channels = static_cast<std::uint16_t>(le(b, 22, 2));
  w.rate = le(b, 24, 4);
  w.bits = static_cast<std::uint16_t>(le(b, 34, 2));
  std::uint32_t data_bytes = le(b, 40, 4);
  EXPECT_EQ(b.size(), 44 + data_bytes);
  EXPECT_EQ(le(b, 4, 4), 36 + data_bytes);
  for (std::size_t at = 44; at + 1 < b.size(); at += 2)
    w.samples.push_back(static_cast<short>(le(b, at, 2)));
  return w;
}

std::filesystem::path temp_wav(const std::string& name) {
  // Unique per run: other builds may run the same tests at the same time.
  return std::filesystem::temp_directory_path() /
         ("wv_test_" + name + "_" + std::to_string(std::random_device{}()) +
          ".wav");
}

struct PitchCase {
  float frequency_hz;
  double ticks;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << c.frequency_hz << " Hz, " << c.ticks << " ticks";
}

class SquareWave : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SquareWave, SoundsAtItsPitchForItsLength) {
  // Given a note of the table, when it is rendered at the WAV rate,
  const PitchCase c = GetParam();
  std::vector<short> out;
  double phase = 0;
  render_square({c.frequency_hz, c.ticks * TICK_S}, WAV_SAMPLE_RATE, phase,
                out);
  // then it is one sounding of that pitch (within 2 %) and length (within
  // one tick; the rendering is in fact exact to the sample).
  auto found = soundings(out, WAV_SAMPLE_RATE);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0].frequency_hz, c.frequency_hz, 0.02 * c.frequency_hz);
  EXPECT_NEAR(found[0].duration_s, c.ticks * TICK_S, TICK_S);
  EXPECT_NEAR(static_cast<double>(out.size()),
              c.ticks * TICK_S * WAV_SAMPLE_RATE, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Beeper, SquareWave,
    ::testing::Values(PitchCase{1000, 1}, PitchCase{100, 1},
                      PitchCase{164.81f, 3.5}, PitchCase{4000, 1},
                      PitchCase{5000, 5}, PitchCase{2000, 0.2}),
    [](const ::testing::TestParamInfo<PitchCase>& info) {
      return "Hz" + std::to_string(std::lround(info.param.frequency_hz)) +
             "_TicksX10_" + std::to_string(std::lround(info.param.ticks * 10));
    });

TEST(SquareWave, FrequencyZeroIsSilence) {
  std::vector<short> out;
  double phase = 0.25;
  render_square({0, TICK_S}, WAV_SAMPLE_RATE, phase, out);
  EXPECT_EQ(out.size(), std::size_t(std::lround(TICK_S * WAV_SAMPLE_RATE)));
  for (short s : out) ASSERT_EQ(s, 0);
  EXPECT_EQ(phase, 0.0);  // the next note starts its wave afresh
}

TEST(SquareWave, ConsecutiveNotesJoinWithoutAJump) {
  // Two halves of a note rendered one after the other give the same wave as
  // the whole note: the phase carries over.
  std::vector<short> whole, halves;
  double phase_whole = 0, phase_halves = 0;
  render_square({1000, 0.02}, WAV_SAMPLE_RATE, phase_whole, whole);
  render_square({1000, 0.01}, WAV_SAMPLE_RATE, phase_halves, halves);
  render_square({1000, 0.01}, WAV_SAMPLE_RATE, phase_halves, halves);
  EXPECT_EQ(halves, whole);
}

TEST(WavWriter, PlacesNotesAtTheirStartWithSilenceBetween) {
  // Given a one-tick 1000 Hz tone at 0.5 s and a 440 Hz note at 1 s,
  auto path = temp_wav("placement");
  WavWriter writer(path.string());
  writer.add(0.5, {1000, TICK_S});
  writer.add(1.0, {440, 0.25});
  ASSERT_TRUE(writer.finish());

  // the file is 16-bit mono PCM at 44100 Hz,
  WavFile w = read_wav(path);
  std::filesystem::remove(path);
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, static_cast<std::uint32_t>(WAV_SAMPLE_RATE));
  // silent before the first note and between the two,
  auto found = soundings(w.samples, WAV_SAMPLE_RATE);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[0].start_s, 0.5, 1.0 / WAV_SAMPLE_RATE);
  EXPECT_NEAR(found[1].start_s, 1.0, 1.0 / WAV_SAMPLE_RATE);
  // and each note sounds at its pitch for its length.
  EXPECT_NEAR(found[0].frequency_hz, 1000, 20);
  EXPECT_NEAR(found[0].duration_s, TICK_S, TICK_S);
  EXPECT_NEAR(found[0].duration_s, TICK_S, 1.0 / WAV_SAMPLE_RATE);
  EXPECT_NEAR(found[1].frequency_hz, 440, 8.8);
  EXPECT_NEAR(found[1].duration_s, 0.25, 1.0 / WAV_SAMPLE_RATE);
  EXPECT_NEAR(static_cast<double>(w.samples.size()) / WAV_SAMPLE_RATE, 1.25,
              1.0 / WAV_SAMPLE_RATE);
}

TEST(WavWriter, NoNotesGiveAnEmptyButValidFile) {
  auto path = temp_wav("empty");
  WavWriter writer(path.string());
  ASSERT_TRUE(writer.finish());
  WavFile w = read_wav(path);
  std::filesystem::remove(path);
  EXPECT_EQ(w.format, 1);
  EXPECT_TRUE(w.samples.empty());
}

TEST(WavWriter, ReportsAFileThatCannotBeWritten) {
  WavWriter writer("/nonexistent-directory/x.wav");
  writer.add(0, {1000, TICK_S});
  EXPECT_FALSE(writer.finish());
}

}  // namespace
}  // namespace wv
