#include "drawing/files/sheet_file.h"

#include <cctype>
#include <iterator>

#include "drawing/dxf_writer.h"
#include "drawing/svg_writer.h"

namespace wv {
namespace {

struct SheetFileKind {
  const char* extension;  // without the dot, lower case
  SheetFormat format;
};

// In the order the messages name them.
constexpr SheetFileKind SHEET_FILE_KINDS[] = {
    {"pdf", SheetFormat::pdf},
    {"svg", SheetFormat::svg},
    {"png", SheetFormat::png},
    {"dxf", SheetFormat::dxf},
};

}  // namespace

bool sheet_format_of(const std::string& file, SheetFormat& format) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos)
    return false;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(c));
  for (const SheetFileKind& kind : SHEET_FILE_KINDS) {
    if (ext == kind.extension) {
      format = kind.format;
      return true;
    }
  }
  return false;
}

std::string sheet_extensions_text() {
  constexpr std::size_t COUNT = std::size(SHEET_FILE_KINDS);
  std::string text;
  for (std::size_t i = 0; i < COUNT; ++i) {
    if (i > 0) text += i + 1 == COUNT ? " or " : ", ";
    text += std::string(".") + SHEET_FILE_KINDS[i].extension;
  }
  return text;
}

bool sheet_bytes(const Sheet& sheet, SheetFormat format,
                 const std::string& title, std::string& bytes,
                 std::string& error) {
  switch (format) {
    case SheetFormat::svg:
      bytes = sheet_svg(sheet, title);
      return true;
    case SheetFormat::dxf:
      bytes = sheet_dxf(sheet);
      return true;
    case SheetFormat::pdf:
    case SheetFormat::png:
      return render_sheet_file(sheet, format, title, bytes, error);
  }
  return false;
}

}  // namespace wv
