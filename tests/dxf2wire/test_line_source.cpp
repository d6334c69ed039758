// The converter's line reader: every line of a file larger than its
// buffer comes back whole, CR LF and LF alike, the last line without a
// line end too, and a line longer than the buffer is cut, not lost in.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dxf2wire/reading/line_source.h"

namespace wv {
namespace {

std::FILE* file_with(const std::string& content) {
  std::FILE* f = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), f);
  std::rewind(f);
  return f;
}

std::vector<std::string> lines_of(const std::string& content) {
  std::FILE* f = file_with(content);
  LineSource source(f);
  std::vector<std::string> lines;
  std::string_view line;
  while (source.next(line)) lines.emplace_back(line);
  std::fclose(f);
  return lines;
}

TEST(LineSource, SmallFiles) {
  EXPECT_EQ(lines_of(""), std::vector<std::string>{});
  EXPECT_EQ(lines_of("a"), std::vector<std::string>{"a"});
  EXPECT_EQ(lines_of("  0\r\nLINE\r\n"),
            (std::vector<std::string>{"  0", "LINE"}));
  EXPECT_EQ(lines_of("a\n\nb\r\n\r\nc\r"),
            (std::vector<std::string>{"a", "", "b", "", "c"}));
}

TEST(LineSource, ALastLineWithoutLineEndLongerThanTheLinesBeforeIt) {
  // The buffer moves the last line to its front before it finds that the
  // file has ended; the line must come from where it went.
  const struct {
    const char* content;
    std::vector<std::string> lines;
  } cases[] = {
      {"  0\nSECTION", {"  0", "SECTION"}},
      {"0\nENDSEC\r", {"0", "ENDSEC"}},
      {"a\nbb", {"a", "bb"}},
      {"ab\nc", {"ab", "c"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lines_of(c.content), c.lines) << c.content;
}

TEST(LineSource, LinesAcrossBufferBoundaries) {
  std::mt19937 random(3);
  std::vector<std::string> expected;
  std::string content;
  while (content.size() < 3 * LineSource::BUFFER_SIZE + 12345) {
    std::string line(random() % 40, 'x');
    for (char& c : line) c = static_cast<char>('a' + random() % 26);
    expected.push_back(line);
    content += line + ((random() & 1) ? "\r\n" : "\n");
  }
  EXPECT_EQ(lines_of(content), expected);
}

TEST(LineSource, OverlongLineIsCutAndTheNextLineFollows) {
  const std::string huge(LineSource::BUFFER_SIZE + 5000, 'y');
  const std::vector<std::string> lines = lines_of("a\n" + huge + "\nb\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], huge.substr(0, LineSource::BUFFER_SIZE));
  EXPECT_EQ(lines[2], "b");
}

TEST(LineSource, TellsWhichLineWasCut) {
  const std::string huge(LineSource::BUFFER_SIZE + 5000, 'y');
  for (const char* end : {"\n", ""}) {
    std::FILE* f = file_with("a\n" + huge + "\nb\n" + huge + end);
    LineSource source(f);
    std::string_view line;
    std::vector<bool> cut;
    while (source.next(line)) cut.push_back(source.last_line_cut());
    EXPECT_EQ(cut, (std::vector<bool>{false, true, false, true})) << end;
    std::fclose(f);
  }
}

TEST(LineSource, EveryBufferSizeGivesTheLinesWholeOrCutToIt) {
  // A line is whole when it fits the buffer with its line end; otherwise
  // the buffer's length of it comes back, marked as cut.
  std::mt19937 random(7);
  std::vector<std::string> raw;  // the lines without LF, CR kept
  std::string content;
  for (int i = 0; i < 300; ++i) {
    std::string line(random() % 30, 'x');
    for (char& c : line) c = static_cast<char>('a' + random() % 26);
    if (random() % 3 == 0) line += '\r';
    raw.push_back(line);
    content += line + '\n';
  }
  raw.push_back("last");
  content += "last";
  for (std::size_t size = 1; size <= 40; ++size) {
    std::FILE* f = file_with(content);
    LineSource source(f, size);
    std::string_view line;
    for (const std::string& r : raw) {
      ASSERT_TRUE(source.next(line)) << size;
      const bool whole = r.size() < size;
      std::string expected = whole ? r : r.substr(0, size);
      if (whole && !expected.empty() && expected.back() == '\r') {
        expected.pop_back();
      }
      ASSERT_EQ(line, expected) << size;
      ASSERT_EQ(source.last_line_cut(), !whole) << size << " " << r;
    }
    EXPECT_FALSE(source.next(line)) << size;
    std::fclose(f);
  }
}

TEST(LineSource, CountsLines) {
  std::FILE* f = file_with("1\n2\n3\n");
  LineSource source(f);
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(source.line_number(), 2);
  EXPECT_FALSE(source.failed());
  std::fclose(f);
}

}  // namespace
}  // namespace wv
