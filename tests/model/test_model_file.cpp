// The model file: the writer's bytes, the reader on both writers' spacings
// and on damaged files, the print zones, and the round trip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_file.h"
#include "platform/machine/types.h"

namespace wv {
namespace {

namespace fs = std::filesystem;

constexpr float UNTOUCHED = 99.0f;

// A model whose every point holds UNTOUCHED, to see what the reader sets.
WireModel marked_model() {
  WireModel m;
  m.model_x.fill(UNTOUCHED);
  m.model_y.fill(UNTOUCHED);
  m.model_z.fill(UNTOUCHED);
  m.segment_count = UNTOUCHED;
  return m;
}

std::vector<float> point(const WireModel& m, int p) {
  return {m.model_x[p], m.model_y[p], m.model_z[p]};
}

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("wv-model-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string content(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// The default solid's centre and count.
TEST_F(ScratchDirectory, HeaderOfTheDefaultSolidByteForByte) {
  WireModel m;
  m.model_x[0] = 40;
  m.model_y[0] = 40;
  m.model_z[0] = 20;
  m.segment_count = 15;
  Disk disk(dir_.string());
  write_model_file(disk, "default", m, "title");
  const std::string text = content("default");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), " 40   40   20   15 \r\n");
}

TEST_F(ScratchDirectory, ThreeSegmentsGiveFiveLines) {
  WireModel m;
  m.model_x[0] = 10;
  m.model_y[0] = 10;
  m.model_z[0] = 10;
  m.segment_count = 3;
  const float points[6][3] = {
      {0, 0, 0}, {20, 0, 0}, {20, 0, 0}, {20, -10, .5f}, {-.5f, 1.5e7f, 1e-3f},
      {0, 0, 0}};
  for (int p = 1; p <= 6; ++p) {
    m.model_x[p] = points[p - 1][0];
    m.model_y[p] = points[p - 1][1];
    m.model_z[p] = points[p - 1][2];
  }
  Disk disk(dir_.string());
  write_model_file(disk, "three", m, "wireview test model");
  std::ifstream fixture(std::string(WV_TEST_DATA) + "/three_wireview",
                        std::ios::binary);
  std::ostringstream expected;
  expected << fixture.rdbuf();
  EXPECT_EQ(content("three"), expected.str());
}

TEST_F(ScratchDirectory, TitleLineIsWrittenInShiftJis) {
  WireModel m;
  Disk disk(dir_.string());
  write_model_file(disk, "titled", m, "立体 wireview ﾀﾞﾐｰ");
  const std::string text = content("titled");
  // 立 = 97 A7, 体 = 91 CC, half-width katakana one byte each.
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1),
            "\x97\xA7\x91\xCC wireview \xC0\xDE\xD0\xB0\r\n");
}

TEST_F(ScratchDirectory, EmptyModelIsOneRecordOfZerosAndReadsBackEmpty) {
  WireModel m;
  Disk disk(dir_.string());
  write_model_file(disk, "empty", m, "T");
  EXPECT_EQ(content("empty"),
            " 0   0   0   0 \r\n 0   0   0   0   0   0 \r\nT\r\n");
  WireModel back = marked_model();
  read_model_file(disk, "EMPTY", back);
  EXPECT_EQ(back.segment_count, 0.0f);
  EXPECT_EQ(point(back, 0), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(point(back, 1),
            (std::vector<float>{UNTOUCHED, UNTOUCHED, UNTOUCHED}));
}

TEST_F(ScratchDirectory, AwkwardValuesReadBackExactly) {
  WireModel m;
  m.segment_count = 4;
  const float values[] = {32.36068f, 1e-5f,    123456789.0f, 0.1f,  -0.5f,
                          3.4e38f,   1e-45f,   -47.552826f,  2.5f,  0.3f,
                          1.0f / 3,  -1200.0f, 15.45085f,    7e-3f, 8388607.5f};
  int i = 0;
  for (int p = 0; p <= 8; ++p) {
    m.model_x[p] = values[i++ % 15];
    m.model_y[p] = values[i++ % 15];
    m.model_z[p] = values[i++ % 15];
  }
  Disk disk(dir_.string());
  write_model_file(disk, "awkward", m, "T");
  WireModel back;
  read_model_file(disk, "awkward", back);
  EXPECT_EQ(back.segment_count, 4.0f);
  for (int p = 0; p <= 8; ++p) EXPECT_EQ(point(back, p), point(m, p)) << p;
}

TEST_F(ScratchDirectory, DiskErrorsReachTheCallerAndLeaveNoFileOpen) {
  WireModel m;
  Disk disk(dir_.string());
  disk.set_full(true);
  try {
    write_model_file(disk, "m", m, "T");
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, ERR_DISK_FULL);
  }
  disk.set_full(false);
  EXPECT_THROW(read_model_file(disk, "missing", m), RunError);
  // Nothing was left open: the next file can be written and read.
  write_model_file(disk, "m", m, "T");
  read_model_file(disk, "m", m);
}

// What the reader makes of a file: the count, the segments it read, and the
// first point it did not touch (0 when all announced segments were read).
struct ReadCase {
  const char* file;
  float count;
  std::vector<float> centre;
  int segments_read;
};

class ModelReader : public ::testing::TestWithParam<ReadCase> {};

void expect_read(const WireModel& m, const ReadCase& c) {
  EXPECT_EQ(m.segment_count, c.count);
  EXPECT_EQ(point(m, 0), c.centre);
  for (int k = 1; k <= c.segments_read; ++k) {
    const float first = 6.0f * (k - 1) + 1;
    EXPECT_EQ(point(m, 2 * k - 1),
              (std::vector<float>{first, first + 1, first + 2}))
        << k;
    EXPECT_EQ(point(m, 2 * k),
              (std::vector<float>{first + 3, first + 4, first + 5}))
        << k;
  }
  const int next = 2 * c.segments_read + 1;
  EXPECT_EQ(point(m, next),
            (std::vector<float>{UNTOUCHED, UNTOUCHED, UNTOUCHED}));
}

TEST_P(ModelReader, ReadsWhatTheFileHolds) {
  const ReadCase& c = GetParam();
  Disk disk(WV_TEST_DATA);
  WireModel m = marked_model();
  read_model_file(disk, c.file, m);
  expect_read(m, c);
}

// The bytes of the file in memory (a model received over the network) read
// as the file does.
TEST_P(ModelReader, ReadsTheSameFromTheBytesInMemory) {
  const ReadCase& c = GetParam();
  std::ifstream in(std::string(WV_TEST_DATA) + "/" + c.file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  WireModel m = marked_model();
  read_model_bytes(bytes.str(), m);
  expect_read(m, c);
}

TEST(ModelBytes, EmptyBytesAreAnEmptyModel) {
  WireModel m = marked_model();
  read_model_bytes("", m);
  EXPECT_EQ(m.segment_count, 0.0f);
  EXPECT_EQ(point(m, 1), (std::vector<float>{UNTOUCHED, UNTOUCHED, UNTOUCHED}));
}

// What f10 writes, byte for byte, also when written into memory.
TEST_F(ScratchDirectory, BytesInMemoryAreThoseOfTheFile) {
  WireModel m;
  m.model_x[0] = 5;
  m.segment_count = 2;
  const float points[][3] = {{0, 0, 0}, {10, 0, 0}, {10, -2.5f, 0}, {0, 0, 7}};
  for (int p = 1; p <= 4; ++p) {
    m.model_x[p] = points[p - 1][0];
    m.model_y[p] = points[p - 1][1];
    m.model_z[p] = points[p - 1][2];
  }
  Disk disk(dir_.string());
  write_model_file(disk, "TWO", m, "\xE8\xAA\xB2\xE9\xA1\x8C");
  const std::string bytes = model_file_bytes(m, "\xE8\xAA\xB2\xE9\xA1\x8C");
  EXPECT_EQ(bytes, content("TWO"));
  EXPECT_EQ(bytes.substr(bytes.size() - 6),
            "\x89\xDB\x91\xE8\r\n");  // 課題 in Shift-JIS
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModelReader,
    ::testing::Values(
        // The file ends after two of three segments: the count stays.
        ReadCase{"short_count", 3, {0, 0, 0}, 2},
        // Text inside the second record: reading ends after the first.
        ReadCase{"text_in_record", 3, {0, 0, 0}, 1},
        // The file ends inside the second record.
        ReadCase{"truncated_record", 2, {0, 0, 0}, 1},
        ReadCase{"huge_count", 1000, {0, 0, 0}, 2},
        ReadCase{"negative_count", 0, {1, 2, 3}, 0},
        ReadCase{"fractional_count", 2, {0, 0, 0}, 2},
        ReadCase{"unreadable_count", 0, {1, 2, 3}, 0},
        ReadCase{"loose_separators", 2, {5, 5, 5}, 2},
        // Lines after the last announced segment are not looked at.
        ReadCase{"after_last", 1, {0, 0, 0}, 1},
        ReadCase{"garbage", 0, {UNTOUCHED, UNTOUCHED, UNTOUCHED}, 0}));

TEST(ModelReaderSpacing, BothWritersReadTheSame) {
  Disk disk(WV_TEST_DATA);
  WireModel a = marked_model();
  WireModel b = marked_model();
  read_model_file(disk, "three_wireview", a);
  read_model_file(disk, "THREE_DXF2WIRE", b);
  EXPECT_EQ(a.segment_count, 3.0f);
  EXPECT_EQ(b.segment_count, 3.0f);
  for (int p = 0; p <= 7; ++p) EXPECT_EQ(point(a, p), point(b, p)) << p;
  EXPECT_EQ(point(a, 4), (std::vector<float>{20, -10, .5f}));
  EXPECT_EQ(point(a, 5), (std::vector<float>{-.5f, 1.5e7f, 1e-3f}));
}

TEST_F(ScratchDirectory, MoreSegmentsThanTheTablesHoldStopAtTheLimit) {
  {
    std::ofstream out(dir_ / "big", std::ios::binary);
    out << " 0   0   0   1500 \r\n";
    for (int k = 1; k <= 1500; ++k)
      out << " 1   1   1   2   2   " << k << " \r\n";
  }
  Disk disk(dir_.string());
  WireModel m;
  read_model_file(disk, "big", m);
  EXPECT_EQ(m.segment_count, 1000.0f);
  EXPECT_EQ(m.model_z[2000], 1000.0f);
}

// A file that runs on into gigabytes of one token (a sparse file) is read
// up to that token, at once.
TEST_F(ScratchDirectory, AnEndlessTokenEndsTheReading) {
  {
    std::ofstream out(dir_ / "big", std::ios::binary);
    out << " 0   0   0   3 \r\n 1   2   3   4   5   6 \r\n 7 ";
  }
  ASSERT_EQ(::truncate((dir_ / "big").c_str(), 8LL << 30), 0);
  Disk disk(dir_.string());
  WireModel m = marked_model();
  read_model_file(disk, "big", m);
  EXPECT_EQ(m.segment_count, 3.0f);
  EXPECT_EQ(point(m, 2), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(point(m, 3), (std::vector<float>{UNTOUCHED, UNTOUCHED, UNTOUCHED}));
}

TEST(SpacedRecord, OneExtraBlankBetweenNumbers) {
  const float values[] = {1, -2, 0.5f, -0.5f};
  EXPECT_EQ(spaced_record(values, 4), " 1  -2   .5  -.5 ");
  EXPECT_EQ(spaced_record(values, 1), " 1 ");
  EXPECT_EQ(spaced_record(values, 0), "");
}

TEST(PrintZones, ItemsStartEveryFourteenColumns) {
  std::string line;
  append_at_zone(line, " 40 ");
  EXPECT_EQ(line, " 40 ");
  append_at_zone(line, "-20 ");
  EXPECT_EQ(line, " 40 " + std::string(10, ' ') + "-20 ");
  // An item that fills its zone exactly leaves the next zone free...
  std::string exact(14, 'x');
  append_at_zone(exact, " 1 ");
  std::string exact_expected(14, 'x');
  exact_expected += " 1 ";
  EXPECT_EQ(exact, exact_expected);
  // ...one that runs into the next zone pushes the following item on.
  std::string over(15, 'x');
  append_at_zone(over, " 1 ");
  std::string over_expected(15, 'x');
  over_expected.append(13, ' ');
  over_expected += " 1 ";
  EXPECT_EQ(over, over_expected);
  std::string label = "max = ";
  append_at_zone(label, format_number(120));
  EXPECT_EQ(label, "max =          120 ");
}

}  // namespace
}  // namespace wv
