// PDF and PNG of the sheet on the desktop: through cairo.
#include "drawing/cairo/cairo_sheet.h"
#include "drawing/files/sheet_file.h"

namespace wv {

bool sheet_pdf_available() { return true; }

bool render_sheet_file(const Sheet& sheet, SheetFormat format,
                       const std::string& title, std::string& bytes,
                       std::string& error) {
  return render_sheet(
      sheet, format == SheetFormat::png ? RenderFormat::png : RenderFormat::pdf,
      title, bytes, error);
}

}  // namespace wv
