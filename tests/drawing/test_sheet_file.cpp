// Which writer a sheet file's name asks for, and the file each writes.
#include <gtest/gtest.h>

#include <string>

#include "drawing/files/sheet_file.h"
#include "drawing/model_segments.h"

namespace wv {
namespace {

TEST(SheetFile, TheExtensionPicksTheFormatInAnyCase) {
  const struct {
    const char* file;
    bool known;
    SheetFormat format;
  } cases[] = {
      {"a.pdf", true, SheetFormat::pdf},
      {"A.PDF", true, SheetFormat::pdf},
      {"sheet.Svg", true, SheetFormat::svg},
      {"x.png", true, SheetFormat::png},
      {"/tmp/out/x.dxf", true, SheetFormat::dxf},
      {"x.tar.dxf", true, SheetFormat::dxf},
      {"x.pdf.txt", false, SheetFormat::pdf},
      {"pdf", false, SheetFormat::pdf},
      {"x.", false, SheetFormat::pdf},
      // The dot of a folder is no extension.
      {"out.pdf/x", false, SheetFormat::pdf},
      {"x.jpeg", false, SheetFormat::pdf},
  };
  for (const auto& c : cases) {
    SheetFormat format = SheetFormat::pdf;
    EXPECT_EQ(sheet_format_of(c.file, format), c.known) << c.file;
    if (c.known) {
      EXPECT_EQ(format, c.format) << c.file;
    }
  }
}

TEST(SheetFile, TheMessagesListTheExtensionsAsTheManualDoes) {
  // As --help and the manual list them.
  EXPECT_EQ(sheet_extensions_text(), ".pdf, .svg, .png or .dxf");
}

TEST(SheetFile, EachFormatIsWrittenByItsWriter) {
  // A 10 mm cube's twelve edges.
  std::vector<Segment3d> cube;
  const double s = 10;
  const Point3d p[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0},
                        {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) cube.push_back({p[e[0]], p[e[1]]});
  SheetOptions options;
  options.date = "2026-12-21";
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(make_sheet(cube, options, sheet, error)) << error;
  const struct {
    SheetFormat format;
    std::string starts;  // the format's own signature
  } cases[] = {
      {SheetFormat::pdf, "%PDF-"},
      {SheetFormat::png, "\x89PNG\r\n\x1a\n"},
      {SheetFormat::svg, "<?xml"},
      {SheetFormat::dxf, "  0\r\nSECTION"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    ASSERT_TRUE(sheet_bytes(sheet, c.format, "CUBE", bytes, error)) << error;
    EXPECT_EQ(bytes.substr(0, c.starts.size()), c.starts)
        << static_cast<int>(c.format);
  }
}

}  // namespace
}  // namespace wv
