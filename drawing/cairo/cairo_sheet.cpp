#include "drawing/cairo/cairo_sheet.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>

#include "drawing/shown_bytes.h"

namespace wv {
namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double POINTS_PER_INCH = 72;
// Japanese gothic faces in the order they are asked for; the last resort
// is any font fontconfig has for Japanese.
constexpr const char* FONT_PATTERNS[] = {"IPAexGothic", "IPAGothic",
                                         "Noto Sans CJK JP", ":lang=ja"};
// A character the font must have: the first of the title block's labels.
constexpr FcChar32 JAPANESE_PROBE = 0x56F3;  // 図

// The matched font face, made once per run.
class FontFace {
 public:
  FontFace() {
    for (const char* name : FONT_PATTERNS) {
      FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
      if (!pattern) continue;
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      FcPatternDestroy(pattern);
      if (!match) continue;
      FcCharSet* chars = nullptr;
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
          FcCharSetHasChar(chars, JAPANESE_PROBE)) {
        face_ = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
        return;
      }
      FcPatternDestroy(match);
    }
  }
  ~FontFace() {
    if (face_) cairo_font_face_destroy(face_);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  cairo_font_face_t* get() const { return face_; }

 private:
  cairo_font_face_t* face_ = nullptr;
};

cairo_status_t append_bytes(void* closure, const unsigned char* data,
                            unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

void set_colour(cairo_t* cr, Stroke stroke) {
  const double grey = stroke == Stroke::grid ? 0.6 : 0;
  cairo_set_source_rgb(cr, grey, grey, grey);
}

// The dash pattern of a line type on the paper (mm), with flat ends so
// that the dashes keep their length; round ends for continuous lines.
void set_dashes(cairo_t* cr, LineType type) {
  static constexpr double HIDDEN[] = {HIDDEN_DASH_MM, HIDDEN_GAP_MM};
  static constexpr double CENTRE[] = {CENTRE_LONG_MM, CENTRE_GAP_MM,
                                      CENTRE_SHORT_MM, CENTRE_GAP_MM};
  switch (type) {
    case LineType::continuous:
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      return;
    case LineType::hidden:
      cairo_set_dash(cr, HIDDEN, 2, 0);
      break;
    case LineType::centre:
      cairo_set_dash(cr, CENTRE, 4, 0);
      break;
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Draw the sheet in a context whose user unit is 1 mm, y down.
void draw(cairo_t* cr, const Sheet& sheet, cairo_font_face_t* face) {
  const double h = sheet.height_mm;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // One path per line weight, the dashed lines after the continuous ones
  // of their weight.
  for (Stroke stroke :
       {Stroke::grid, Stroke::thin, Stroke::outline, Stroke::frame}) {
    for (LineType type : {LineType::hidden, LineType::centre}) {
      bool any = false;
      for (const PaperLine& l : sheet.lines) {
        if (l.stroke != stroke || l.type != type) continue;
        cairo_move_to(cr, l.a.x, h - l.a.y);
        cairo_line_to(cr, l.b.x, h - l.b.y);
        any = true;
      }
      if (!any) continue;
      set_colour(cr, stroke);
      cairo_set_line_width(cr, stroke_width_mm(stroke));
      set_dashes(cr, type);
      cairo_stroke(cr);
      set_dashes(cr, LineType::continuous);
    }
    bool any = false;
    for (const PaperLine& l : sheet.lines) {
      if (l.stroke != stroke || l.type != LineType::continuous) continue;
      cairo_move_to(cr, l.a.x, h - l.a.y);
      cairo_line_to(cr, l.b.x, h - l.b.y);
      any = true;
    }
    for (const PaperCircle& c : sheet.circles) {
      if (c.stroke != stroke) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, c.centre.x, h - c.centre.y, c.radius_mm, 0, 2 * M_PI);
      any = true;
    }
    if (!any) continue;
    set_colour(cr, stroke);
    cairo_set_line_width(cr, stroke_width_mm(stroke));
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PaperTriangle& t : sheet.triangles) {
    cairo_move_to(cr, t.a.x, h - t.a.y);
    cairo_line_to(cr, t.b.x, h - t.b.y);
    cairo_line_to(cr, t.c.x, h - t.c.y);
    cairo_close_path(cr);
  }
  cairo_fill(cr);

  cairo_set_font_face(cr, face);
  for (const PaperText& t : sheet.texts) {
    cairo_set_font_size(cr, t.height_mm);
    const std::string text = with_stray_bytes_shown(t.text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double shift = t.anchor == Anchor::centre  ? extents.x_advance / 2
                         : t.anchor == Anchor::right ? extents.x_advance
                                                     : 0;
    cairo_save(cr);
    cairo_translate(cr, t.at.x, h - t.at.y);
    cairo_rotate(cr, -t.angle_deg * M_PI / 180);
    cairo_move_to(cr, -shift, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
  }
}

bool failed(cairo_status_t status, std::string& error) {
  if (status == CAIRO_STATUS_SUCCESS) return false;
  error = std::string("cairo: ") + cairo_status_to_string(status);
  return true;
}

}  // namespace

bool render_sheet(const Sheet& sheet, RenderFormat format,
                  const std::string& title, std::string& bytes,
                  std::string& error) {
  static const FontFace font;
  if (!font.get()) {
    error = "no Japanese font found (Debian: fonts-ipaexfont-gothic)";
    return false;
  }
  bytes.clear();
  const bool pdf = format == RenderFormat::pdf;
  const double per_mm =
      (pdf ? POINTS_PER_INCH : PNG_DOTS_PER_INCH) / MM_PER_INCH;
  SurfacePtr surface;
  if (pdf) {
    surface.reset(cairo_pdf_surface_create_for_stream(
        append_bytes, &bytes, sheet.width_mm * per_mm,
        sheet.height_mm * per_mm));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   with_stray_bytes_shown(title).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                   "wireview");
  } else {
    surface.reset(cairo_image_surface_create(
        CAIRO_FORMAT_RGB24,
        static_cast<int>(std::lround(sheet.width_mm * per_mm)),
        static_cast<int>(std::lround(sheet.height_mm * per_mm))));
  }
  if (failed(cairo_surface_status(surface.get()), error)) return false;
  {
    ContextPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), per_mm, per_mm);
    draw(cr.get(), sheet, font.get());
    if (failed(cairo_status(cr.get()), error)) return false;
  }
  if (pdf) {
    cairo_surface_finish(surface.get());
    if (failed(cairo_surface_status(surface.get()), error)) return false;
    return true;
  }
  cairo_surface_flush(surface.get());
  return !failed(
      cairo_surface_write_to_png_stream(surface.get(), append_bytes, &bytes),
      error);
}

}  // namespace wv
