#include "shell/trap_bindings.h"

#include "editor/drawing_mode.h"
#include "shell/main_loop.h"
#include "storage/file_screens.h"
#include "view/rotation_zoom.h"
#include "view/third_angle.h"
#include "view/view_turns.h"

namespace wv {

void bind_trap_handlers(App& app) {
  TrapTable& t = app.traps;
  t.handler[1] = zoom_in_key;
  t.handler[2] = zoom_out_key;
  t.handler[3] = front_view_key;
  t.handler[4] = plan_view_key;
  t.handler[5] = right_view_key;
  t.handler[6] = iso_view_key;
  t.handler[7] = third_angle_key;
  t.handler[8] = toggle_drawing_mode;
  t.handler[9] = load_model;
  t.handler[10] = save_model;  // with SHIFT it deletes files instead
  t.handler[11] = cursor_up_key;
  t.handler[12] = cursor_left_key;
  t.handler[13] = cursor_right_key;
  t.handler[14] = cursor_down_key;
  t.handler[30] = quit_program;
}

}  // namespace wv
