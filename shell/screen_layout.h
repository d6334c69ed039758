// The main screen: header, function-key menu, bottom bar, view label.
#pragma once

#include "shell/state.h"

namespace wv {

void setup_screen(App& app);
void draw_menu(App& app);
void view_label_rule(App& app);

}  // namespace wv
