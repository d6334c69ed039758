#include <gtest/gtest.h>

#include <string>

#include "drawing/cairo/cairo_sheet.h"
#include "drawing/shown_bytes.h"
#include "drawing/svg_writer.h"
#include "solids.h"

namespace wv {
namespace {

TEST(ShownBytes, StrayBytesBecomeBackslashXAndCharactersStay) {
  // (text, as the drawing shows it): the dumps' \xHH form.
  const std::pair<std::string, std::string> cases[] = {
      {"CUBE", "CUBE"},
      {"ﾊｺ", "ﾊｺ"},
      {"A\xFF"
       "B",
       "A\\xFFB"},
      {"\x83\x4E", "\\x83N"},               // a Shift-JIS ク: lead byte stray
      {"\xE3\x81", "\\xE3\\x81"},           // a cut three-byte sequence
      {"\xC0\xAF", "\\xC0\\xAF"},           // an overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"", ""},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(with_stray_bytes_shown(text), shown) << text;
}

TEST(ShownBytes, EveryWriterTakesANameThatIsNotUtf8) {
  SheetOptions o;
  o.model_name =
      "A\xFF"
      "B";
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(make_sheet(test::box_edges(80, 80, 40), o, sheet, error));
  const std::string svg = sheet_svg(sheet, o.model_name);
  EXPECT_NE(svg.find("<title>A\\xFFB</title>"), std::string::npos);
  EXPECT_EQ(svg.find('\xFF'), std::string::npos);
  for (RenderFormat format : {RenderFormat::pdf, RenderFormat::png}) {
    std::string bytes;
    EXPECT_TRUE(render_sheet(sheet, format, o.model_name, bytes, error))
        << error;
  }
}

}  // namespace
}  // namespace wv
