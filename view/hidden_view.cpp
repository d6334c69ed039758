#include "view/hidden_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/model_segments.h"
#include "drawing/views.h"
#include "solid/hidden_lines.h"
#include "view/projection.h"

namespace wv {
namespace {

// The window's mapping onto the viewport's pixels, as the graphics page
// does it (its corners map onto the viewport's corners).
struct PixelMap {
  double left, bottom, right, top;
  double x1, y1, x2, y2;  // the viewport's pixels
  PixelMap(const Graphics& g, const Window& w)
      : left(w.left),
        bottom(w.bottom),
        right(w.right),
        top(w.top),
        x1(g.pixel_x(w.left)),
        y1(g.pixel_y(w.top)),
        x2(g.pixel_x(w.right)),
        y2(g.pixel_y(w.bottom)) {}
  double px(double x) const {
    return x1 + (x - left) * (x2 - x1) / (right - left);
  }
  double py(double y) const {
    return y1 + (top - y) * (y2 - y1) / (top - bottom);
  }
  double wx(double p) const {
    return left + (p - x1) * (right - left) / (x2 - x1);
  }
  double wy(double p) const {
    return top - (p - y1) * (top - bottom) / (y2 - y1);
  }
};

// A line of dashes from its start, DASH_ON_PIXELS pixels drawn and then
// DASH_OFF_PIXELS left, counted along the line's longer axis: each dash
// is drawn between pixel centres, so that every one is as long.
void draw_dashed(Graphics& g, const PixelMap& m, double ax, double ay,
                 double bx, double by, int colour) {
  const double pax = std::round(m.px(ax)), pay = std::round(m.py(ay));
  const double pbx = std::round(m.px(bx)), pby = std::round(m.py(by));
  const double dx = pbx - pax, dy = pby - pay;
  const double steps = std::max(std::abs(dx), std::abs(dy));
  if (!std::isfinite(steps)) return;
  // Only the steps near the viewport (a line zoomed far past the screen
  // would have millions).
  double t0 = 0, t1 = 1;
  auto clip = [&](double p, double d, double lo, double hi) {
    lo -= DASH_ON_PIXELS, hi += DASH_ON_PIXELS;
    if (d == 0) return p >= lo && p <= hi;
    double a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!clip(pax, dx, std::min(m.x1, m.x2), std::max(m.x1, m.x2)) ||
      !clip(pay, dy, std::min(m.y1, m.y2), std::max(m.y1, m.y2)))
    return;
  constexpr int PERIOD = DASH_ON_PIXELS + DASH_OFF_PIXELS;
  const long last = static_cast<long>(std::floor(t1 * steps));
  long first = static_cast<long>(std::floor(t0 * steps));
  first -= first % PERIOD;
  auto at = [&](long i, double& x, double& y) {
    const double f = steps > 0 ? static_cast<double>(i) / steps : 0;
    x = m.wx(pax + std::round(f * dx));
    y = m.wy(pay + std::round(f * dy));
  };
  for (long i = first; i <= last; i += PERIOD) {
    double x0, y0, x1, y1;
    at(i, x0, y0);
    at(std::min<long>(i + DASH_ON_PIXELS - 1, static_cast<long>(steps)), x1,
       y1);
    g.draw_line(static_cast<float>(x0), static_cast<float>(y0),
                static_cast<float>(x1), static_cast<float>(y1), colour);
  }
}

}  // namespace

bool draw_model_hidden_dashed(App& app, const Window& window) {
  const State& st = app.st;
  const SolidFaces& solid =
      app.faces_cache.of(solid_segments(segments_of(st.model)));
  if (solid.faces.empty()) return false;
  // The rows of the view's turn: right, up and toward the viewer.
  const ViewRotation r(st);
  const ViewFrame frame{{r.ct, 0, -r.sn},
                        {-r.sn * r.sp, r.cp, -r.ct * r.sp},
                        {r.sn * r.cp, r.sp, r.ct * r.cp}};
  Graphics& g = app.sys.gfx;
  const PixelMap map(g, window);
  for (const ViewPiece& p : view_pieces(solid, frame)) {
    float ax, ay, az, bx, by, bz;
    r.apply(static_cast<float>(p.a.x), static_cast<float>(p.a.y),
            static_cast<float>(p.a.z), ax, ay, az);
    r.apply(static_cast<float>(p.b.x), static_cast<float>(p.b.y),
            static_cast<float>(p.b.z), bx, by, bz);
    if (p.hidden)
      draw_dashed(g, map, ax, ay, bx, by, WHITE);
    else
      g.draw_line(ax, ay, bx, by, WHITE);
  }
  return true;
}

}  // namespace wv
