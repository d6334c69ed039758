// The word-at-a-time line-feed scan against std::count and memchr, on
// bytes chosen to trip a borrow between neighbours (0x0A next to 0x0B,
// 0x09, 0x8A, 0x00, 0xFF) at every length and alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "dxf2wire/reading/line_feeds.h"

namespace wv {
namespace {

TEST(LineFeeds, FindsAndCountsAsMemchrAndCount) {
  const unsigned char tricky[] = {0x0A, 0x0B, 0x09, 0x8A, 0x00, 0xFF, 'x'};
  std::mt19937 random(3);
  std::vector<char> bytes(80);
  for (int round = 0; round < 20000; ++round) {
    for (char& c : bytes) c = static_cast<char>(tricky[random() % 7]);
    const std::size_t first = random() % 9;
    const std::size_t last = first + random() % (bytes.size() - first);
    const char* begin = bytes.data() + first;
    const char* end = bytes.data() + last;
    const void* expected = std::memchr(begin, '\n', last - first);
    ASSERT_EQ(find_line_feed(begin, end), expected) << round;
    ASSERT_EQ(count_line_feeds(begin, end),
              static_cast<std::size_t>(std::count(begin, end, '\n')))
        << round;
  }
}

}  // namespace
}  // namespace wv
