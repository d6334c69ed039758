// The pieces the load, save and delete screens share: the bottom bar of a
// file screen, the grid of file names and the selection loop on it.
#pragma once

#include "core/state.h"
#include "platform/machine/types.h"

namespace wv {

// Row 25 as a white bar with the red " ESC " hint at its start.
void show_file_screen_bar(App& app);
// The opening of the load and delete screens: the 4000 Hz tone, the bar,
// the main view's keys off, the list read from the disk and its grid.
void open_file_grid_screen(App& app);
// The four cursor keys run move(app, key) for the time of a screen.
void bind_cursor_keys(App& app, void (*move)(App&, KeyNumber));
// Their traps off again at the end of the screen.
void release_cursor_keys(App& app);
// The first index i >= 1 with an empty file_list entry.
int first_empty_entry(const State& st);
// list_end from file_list, then entries 1..list_end (the last one the
// empty end entry) in the grid in colour 7.
void show_file_grid(App& app);
// Entry i of file_list at its grid cell in the colour.
void draw_list_entry(App& app, int i, int colour);
// The selection loop: the cursor keys move the highlight (from entry 1),
// RETURN runs the action, ESC leaves with list_cancel = 1. The action ends
// the loop by setting list_done = 1.
void pick_from_list(App& app, void (*action)(App&));

}  // namespace wv
