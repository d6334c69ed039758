// The state dump's JSON strings: escapes, UTF-8 kept as it is, and bytes
// that are no part of a UTF-8 character written as the text \xHH.
#include <gtest/gtest.h>

#include "platform/recording/json_writer.h"

namespace wv {
namespace {

TEST(JsonQuote, EscapesAndKeepsUtf8) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\r\t\x01", R"("\n\r\t\u0001")"},
      {"白紙 ﾀﾞﾐｰ", "\"白紙 ﾀﾞﾐｰ\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // U+1F600
  };
  for (const auto& c : cases) EXPECT_EQ(JsonWriter::quote(c.in), c.out);
}

TEST(JsonQuote, BytesOutsideUtf8BecomeHexText) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"A\xFF"
       "B",
       R"("A\\xFFB")"},
      {"\x81", R"("\\x81")"},                             // Shift-JIS lead byte
      {"C\xE3\x81", R"("C\\xE3\\x81")"},                  // cut sequence
      {"\xC0\xAF", R"("\\xC0\\xAF")"},                    // overlong "/"
      {"\xED\xA0\x80", R"("\\xED\\xA0\\x80")"},           // surrogate
      {"\xF4\x90\x80\x80", R"("\\xF4\\x90\\x80\\x80")"},  // above U+10FFFF
      {"\xE3\x81\x82\xFF", "\"\xE3\x81\x82\\\\xFF\""},  // あ, then a bad byte
  };
  for (const auto& c : cases) EXPECT_EQ(JsonWriter::quote(c.in), c.out);
}

}  // namespace
}  // namespace wv
