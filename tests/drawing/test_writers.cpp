#include <gtest/gtest.h>

#include <string>

#include "drawing/cairo/cairo_sheet.h"
#include "drawing/dxf_writer.h"
#include "drawing/svg_writer.h"
#include "solids.h"

namespace wv {
namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos;
       p = text.find(what, p + what.size()))
    ++n;
  return n;
}

Sheet cube_sheet(const std::string& name) {
  SheetOptions o;
  o.model_name = name;
  o.dimensions = true;
  Sheet sheet;
  std::string error;
  EXPECT_TRUE(make_sheet(test::box_edges(80, 80, 40), o, sheet, error));
  return sheet;
}

TEST(DrawingWriters, SvgHasOneLineElementPerLineAndEscapesText) {
  const Sheet s = cube_sheet("a<b&c");
  const std::string svg = sheet_svg(s, "a<b&c");
  EXPECT_EQ(count(svg, "<line "), static_cast<int>(s.lines.size()));
  EXPECT_EQ(count(svg, "<text "), static_cast<int>(s.texts.size()));
  EXPECT_NE(svg.find("width=\"297mm\" height=\"210mm\""), std::string::npos);
  EXPECT_NE(svg.find("a&lt;b&amp;c"), std::string::npos);
  EXPECT_EQ(svg.find("a<b"), std::string::npos);
}

TEST(DrawingWriters, SheetDxfHasTheLinesOnTheirLayers) {
  const Sheet s = cube_sheet("CUBE");
  const std::string dxf = sheet_dxf(s);
  EXPECT_EQ(count(dxf, "  0\r\nLINE\r\n"), static_cast<int>(s.lines.size()));
  EXPECT_EQ(count(dxf, "  0\r\nTEXT\r\n"), static_cast<int>(s.texts.size()));
  EXPECT_EQ(count(dxf, "  0\r\nLINE\r\n  8\r\nFRONT\r\n"), 4);
  EXPECT_NE(dxf.find("AC1009"), std::string::npos);
  EXPECT_TRUE(dxf.ends_with("  0\r\nEOF\r\n"));
}

TEST(DrawingWriters, ModelDxfWritesFloatsThatReadBackExactly) {
  const float third = 1.0f / 3;
  const std::string dxf = model_dxf({{{third, 2, 3}, {4, 5, 6}}});
  const auto p = dxf.find(" 10\r\n");
  ASSERT_NE(p, std::string::npos);
  const float back = std::stof(dxf.substr(p + 5));
  EXPECT_EQ(back, third);
  EXPECT_EQ(count(dxf, "  0\r\nLINE\r\n"), 1);
}

TEST(DrawingWriters, CairoMakesAPdfAndAPngOfTheSheetSize) {
  const Sheet s = cube_sheet("立方体");
  std::string pdf, png, error;
  ASSERT_TRUE(render_sheet(s, RenderFormat::pdf, "立方体", pdf, error))
      << error;
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // A4 landscape in points.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.889764 595.275591 ]"),
            std::string::npos);
  ASSERT_TRUE(render_sheet(s, RenderFormat::png, "立方体", png, error))
      << error;
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
           (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
  };
  EXPECT_EQ(be32(16), 1754u);  // 297 mm at 150 dpi
  EXPECT_EQ(be32(20), 1240u);
}

}  // namespace
}  // namespace wv
