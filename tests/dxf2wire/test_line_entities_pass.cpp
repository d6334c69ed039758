// The threaded reading of the ENTITIES section: on files of many blocks
// it gives the LINE records the sequential reader gives (whatever entity
// lies across a block's end, value lines that look like code-0 lines
// included), and it gives up on every fault, wherever it stands, so that
// the sequential reader reports it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dxf2wire/lines/line_entities_pass.h"
#include "dxf2wire/reading/line_source.h"

namespace wv {
namespace {

struct Drawing {
  std::string text;  // the section after its ENTITIES line
  std::vector<float> records;
  float max_coord = 0;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  void group(const std::string& code, const std::string& value) {
    const char* end = (random_() % 3 == 0) ? "\r\n" : "\n";
    d.text += code + end + value + end;
  }
  // A coordinate written as CAD programs do: short, or 17 digits.
  float number(std::string& text) {
    std::uniform_real_distribution<double> any(-3000, 3000);
    const double v = any(random_);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer,
                  (random_() % 3 == 0) ? "%.17g" : "%.4f", v);
    text = buffer;
    float f = 0;
    std::sscanf(buffer, "%f", &f);
    return f;
  }
  void point(int code, float (&p)[3], bool two_d) {
    std::string text;
    for (int axis = 0; axis < (two_d ? 2 : 3); ++axis) {
      p[axis] = number(text);
      group(std::to_string(code + 10 * axis), text);
    }
    if (two_d) p[2] = 0;
  }
  void line() {
    group("  0", "LINE");
    group("  8", "0");  // a value line that reads like a code 0
    group("  5", "  0");
    float record[6] = {0, 0, 0, 0, 0, 0};
    float p[3];
    const unsigned form = random_() % 4;
    if (form != 3) {
      point(10, p, form == 1);
      std::memcpy(record, p, sizeof p);
      for (float v : p) take(v);
    }
    group("100", "AcDbLine");
    point(11, p, form == 2);
    std::memcpy(record + 3, p, sizeof p);
    for (float v : p) take(v);
    group("210", "0.0");
    group("220", "0.0");
    group("230", "1.0");
    d.records.insert(d.records.end(), record, record + 6);
  }
  void polyline(int vertices) {
    group("  0", "LWPOLYLINE");
    group(" 90", std::to_string(vertices));
    float p[3];
    for (int i = 0; i < vertices; ++i) point(10, p, true);
  }
  void other() {
    group("  0", "CIRCLE");
    float p[3];
    point(10, p, false);
    group(" 40", "1.5");
    group("999", "  0");
  }
  void take(float v) {
    if (v > d.max_coord) d.max_coord = v;
  }

  Drawing d;

 private:
  std::mt19937 random_;
};

// A drawing of several blocks: LINEs among other entities, and one
// LWPOLYLINE (longer than a block with 120000 vertices).
Drawing drawing(unsigned seed, int lines, int vertices) {
  Generator g(seed);
  for (int i = 0; i < lines; ++i) {
    g.line();
    if (i % 7 == 0) g.other();
    if (i == lines / 2) g.polyline(vertices);
  }
  return std::move(g.d);
}

bool read(const std::string& text, bool any_version, SegmentRecords& result,
          std::vector<float>& records, std::size_t split = 0) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data() + split, 1, text.size() - split, file);
  std::rewind(file);
  std::FILE* out_file = std::tmpfile();
  bool ok = false;
  {
    OutputBuffer out(out_file);
    ok = read_line_entities(std::string_view(text).substr(0, split), file,
                            any_version, out, result);
    out.flush();
  }
  records.resize(static_cast<std::size_t>(std::ftell(out_file)) /
                 sizeof(float));
  std::rewind(out_file);
  const std::size_t got =
      std::fread(records.data(), sizeof(float), records.size(), out_file);
  records.resize(got);
  std::fclose(out_file);
  std::fclose(file);
  return ok;
}

TEST(LineEntitiesPass, GivesTheRecordsOfEveryLineInOrder) {
  const Drawing d = drawing(1, 60000, 120000);
  ASSERT_GT(d.text.size(), 8u << 20);
  for (std::size_t split : {std::size_t{0}, std::size_t{1000}}) {
    Drawing ended = d;
    ended.text += "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\nnot a code\n";
    SegmentRecords result;
    std::vector<float> records;
    ASSERT_TRUE(read(ended.text, true, result, records, split));
    EXPECT_EQ(result.count, d.records.size() / 6);
    EXPECT_EQ(result.max_coord, d.max_coord);
    ASSERT_EQ(records.size(), d.records.size());
    EXPECT_EQ(std::memcmp(records.data(), d.records.data(),
                          records.size() * sizeof(float)),
              0);
  }
}

TEST(LineEntitiesPass, GivesUpOnEveryFaultWherever) {
  const Drawing d = drawing(2, 12000, 20000);
  ASSERT_GT(d.text.size(), 2u << 20);
  const std::string end = "  0\nENDSEC\n  0\nEOF\n";
  const std::string long_line(LineSource::BUFFER_SIZE + 10, '7');
  struct Case {
    const char* name;
    std::string tail;
    bool any_version;
    bool ok;
    bool only_at_the_end = false;  // no fault where the drawing goes on
  } cases[] = {
      {"valid", end, true, true},
      {"no ENDSEC", "  0\nLINE\n 10\n1\n 20\n2\n", true, false, true},
      {"end of file in a group", "  0\nLINE\n 10\n", true, false},
      {"invalid coordinate", "  0\nLINE\n 10\n1.2.3\n 20\n2\n" + end, true,
       false},
      {"coordinate too small for a float",
       "  0\nLINE\n 10\n2.1e-314\n 20\n2\n" + end, true, false},
      {"invalid code", "  0\nLINE\nX10\n1\n" + end, true, false},
      {"code out of range", "  0\nLINE\n70000\n1\n" + end, true, false},
      {"wrong Y code", "  0\nLINE\n 10\n1\n 30\n2\n" + end, true, false},
      {"later code, any version", "  0\nLINE\n330\n1F\n" + end, true, true},
      {"later code, classic", "  0\nLINE\n330\n1F\n" + end, false, false},
      {"overlong line", "  0\nLINE\n  1\n" + long_line + "\n" + end, true,
       false},
      {"fault after ENDSEC", end + "X\n 10\nbad\n", true, true},
  };
  for (const Case& c : cases) {
    // The fault at the end of the file, and in the middle of the drawing
    // before a LINE (the drawing's end then follows as it should).
    for (const bool middle : {false, true}) {
      std::string text = d.text;
      if (middle) {
        const std::size_t value = text.rfind("\nLINE", text.size() / 3);
        text.insert(text.rfind('\n', value - 1) + 1, c.tail);
        text += end;
      } else {
        text += c.tail;
      }
      SegmentRecords result;
      std::vector<float> records;
      const bool expected = c.ok || (middle && c.only_at_the_end);
      EXPECT_EQ(read(text, c.any_version, result, records), expected)
          << c.name << (middle ? " in the middle" : " at the end");
    }
  }
}

// A LINE's record is made of its points 10 and 11 alone: the other point
// groups a LINE may carry (12, 13, the extrusion 210) and the points of
// other entities are read and passed over, and count for no coordinate.
TEST(LineEntitiesPass, TakesOnlyThePoints10And11OfALine) {
  const std::string end = "  0\nENDSEC\n";
  const std::string line_10_11 =
      "  0\nLINE\n 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<float> records;
    float max_coord;
  } cases[] = {
      {"point 12 after 10 and 11",
       line_10_11 + " 12\n100\n 22\n100\n 32\n100\n" + end,
       {1, 2, 3, 4, 5, 6},
       6},
      {"point 12 before 10 and 11",
       "  0\nLINE\n 12\n100\n 22\n100\n" + line_10_11.substr(9) + end,
       {1, 2, 3, 4, 5, 6},
       6},
      {"point 13 instead of 11",
       "  0\nLINE\n 10\n1\n 20\n2\n 13\n50\n 23\n60\n" + end,
       {1, 2, 0, 0, 0, 0},
       2},
      {"extrusion",
       line_10_11 + "210\n70\n220\n80\n230\n90\n" + end,
       {1, 2, 3, 4, 5, 6},
       6},
      {"a second 10 replaces the first",
       line_10_11 + " 10\n7\n 20\n8\n" + end,
       {7, 8, 0, 4, 5, 6},
       8},
      {"points of a CIRCLE",
       "  0\nCIRCLE\n 10\n40\n 20\n50\n 11\n60\n 21\n70\n" + end,
       {},
       0},
  };
  for (const Case& c : cases) {
    SegmentRecords result;
    std::vector<float> records;
    ASSERT_TRUE(read(c.text, false, result, records)) << c.name;
    EXPECT_EQ(records, c.records) << c.name;
    EXPECT_EQ(result.count, c.records.size() / 6) << c.name;
    EXPECT_EQ(result.max_coord, c.max_coord) << c.name;
  }
}

}  // namespace
}  // namespace wv
