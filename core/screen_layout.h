// The main screen: header, function-key menu, bottom bar, view label.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

// Installs the key traps, draws the header, the bottom bar and the menu.
void setup_screen(App& app);
// The function-key labels, the bottom bar with its hint and, in drawing
// mode, the sizes.
void draw_menu(App& app);
// One pass of the rule that keeps the view label in step with the angles.
void view_label_rule(App& app);

// The label of a standard view in the language, nullptr for any other pair
// of angles.
const char* view_label(float yaw, float pitch, Lang lang);
// True when both angles are among 0/45/90 and 0/35/90: the label place
// keeps what it holds; otherwise it is blanked.
bool keeps_label_place(float yaw, float pitch);
// "size= 100 mm  unit= 20 mm" in the console number form.
std::string status_sizes(float work_size, float grid_unit);

}  // namespace wv
