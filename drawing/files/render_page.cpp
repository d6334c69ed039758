// The page has no cairo: its printable drawing is the SVG (the browser
// prints it or saves it as PDF).
#include "drawing/files/sheet_file.h"

namespace wv {

bool sheet_pdf_available() { return false; }

bool render_sheet_file(const Sheet&, SheetFormat, const std::string&,
                       std::string&, std::string& error) {
  error = "the page writes its drawings as SVG";
  return false;
}

}  // namespace wv
