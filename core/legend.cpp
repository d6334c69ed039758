#include "core/legend.h"

#include <cmath>
#include <string>

#include "core/key_guard.h"
#include "core/print_at.h"
#include "core/screen_places.h"
#include "core/text_of.h"

namespace wv {
namespace {

constexpr int LEFT_COLUMN = 1;
constexpr int RIGHT_COLUMN = 69;
constexpr int READOUT_COLUMN = 15;
// The rows of the right block and of the arc key, and the radius read-out.
constexpr int ARC_MODE_ROW = 18, RETURN_ROW = 21, POINT_ROW = 22,
              ERASE_ROW = 23, ARC_KEY_ROW = 24, RADIUS_ROW = 7;

struct LegendRow {
  int row;
  int colour;
  TextId text;
};

// The cursor keys: rows 17 to 23 of the left block (row 24 is the arc key).
constexpr LegendRow KEY_ROWS[] = {
    {17, 14, TextId::LEGEND_X_PLUS}, {18, 14, TextId::LEGEND_X_MINUS},
    {19, 14, TextId::LEGEND_Y_PLUS}, {20, 14, TextId::LEGEND_Y_MINUS},
    {21, 14, TextId::LEGEND_Z_PLUS}, {22, 14, TextId::LEGEND_Z_MINUS},
    {23, 11, TextId::LEGEND_ORIGIN},
};

void clear_legend(TextScreen& screen) {
  for (int row = 17; row <= 24; ++row)
    print_at(screen, row, LEFT_COLUMN, 0, std::string(19, ' '));
  for (int row = 20; row <= 23; ++row)
    print_at(screen, row, RIGHT_COLUMN, 0, std::string(12, ' '));
  print_line_at(screen, 18, RIGHT_COLUMN, 0, std::string(9, ' '));
}

void draw_legend(TextScreen& screen, const State& st, int mode) {
  for (const LegendRow& r : KEY_ROWS)
    print_at(screen, r.row, LEFT_COLUMN, r.colour, text_of(st, r.text));
  if (st.enabled.arcs == 1)
    print_at(screen, ARC_KEY_ROW, LEFT_COLUMN, 11,
             text_of(st, TextId::LEGEND_ARC));
  else
    print_at(screen, ARC_KEY_ROW, LEFT_COLUMN, 0, std::string(18, ' '));

  // In arc mode the BS row and (in mode 2) the erase row are left as they
  // are: the start-point legend that came before has drawn row 20 and
  // blanked row 23.
  if (st.editor.arc_mode == 0)
    print_line_at(screen, 20, RIGHT_COLUMN, 11,
                  text_of(st, TextId::LEGEND_CUT_LAST));
  if (mode == 1) {
    print_at(screen, RETURN_ROW, RIGHT_COLUMN, 12,
             text_of(st, TextId::LEGEND_RETURN));
    print_at(screen, POINT_ROW, RIGHT_COLUMN, 12,
             text_of(st, TextId::LEGEND_START_POINT));
    print_at(screen, ERASE_ROW, RIGHT_COLUMN, 0, std::string(12, ' '));
  } else {
    print_at(screen, RETURN_ROW, RIGHT_COLUMN, 13,
             text_of(st, TextId::LEGEND_RETURN));
    print_at(screen, POINT_ROW, RIGHT_COLUMN, 13,
             text_of(st, TextId::LEGEND_END_POINT));
    if (st.editor.arc_mode == 0)
      print_at(screen, ERASE_ROW, RIGHT_COLUMN, 10,
               text_of(st, TextId::LEGEND_SHIFT_ERASE));
  }
  if (st.editor.arc_mode == 1)
    print_at(screen, ARC_MODE_ROW, RIGHT_COLUMN, 14,
             text_of(st, TextId::LEGEND_ARC_MODE));
  else
    print_line_at(screen, 18, RIGHT_COLUMN, 0, std::string(9, ' '));
}

// "X=", the whole part (floor) in the console number form, then the unit
// with blanks that clear what a longer number left behind.
void print_measure(TextScreen& screen, int row, int colour,
                   const std::string& label, float value,
                   const std::string& unit) {
  print_at(screen, row, READOUT_COLUMN, colour, label);
  // Adding 0 turns a floor of -0 into 0, so it never prints as "-0".
  screen.text_print_number(std::floor(value) + 0.0f);
  screen.text_print(unit);
}

}  // namespace

void show_drawing_legend(App& app, int mode) {
  flush_keyboard(app);
  if (mode == 0)
    clear_legend(app.sys.screen);
  else if (mode == 1 || mode == 2)
    draw_legend(app.sys.screen, app.st, mode);
  flush_keyboard(app);
}

void show_cursor_readout(App& app, int mode) {
  const State& st = app.st;
  TextScreen& screen = app.sys.screen;
  if (mode == 1) {
    const int m = st.editor.cursor_phase == 1 ? 5 : 4;
    print_measure(screen, 3, 3, "X=", st.marker_x[m], "mm     ");
    print_measure(screen, 4, 4, "Y=", st.marker_y[m], "mm     ");
    print_measure(screen, 5, 5, "Z=", st.marker_z[m], "mm     ");
    if (st.editor.arc_mode == 1)
      print_measure(screen, RADIUS_ROW, 1, "R =", st.arc.first_leg, "mm   ");
    else
      print_at(screen, RADIUS_ROW, READOUT_COLUMN, 7, std::string(13, ' '));
    return;
  }
  const std::string blanks(13, ' ');
  for (int row : {3, 4, 5, 9, 10})
    print_at(screen, row, READOUT_COLUMN, 7, blanks);
  print_at(screen, RADIUS_ROW, READOUT_COLUMN, 1, blanks);
  print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 15, std::string(80, ' '));
}

}  // namespace wv
