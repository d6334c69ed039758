// wireview --export / --export-model: load the model as the start-up does,
// write the drawing or the model's DXF, and end without a window.
#pragma once

#include <cstdio>

#include "core/state.h"
#include "shell/host_options.h"

namespace wv {

// The host's sheet choice (size, scale, dimensions, grid, projection)
// into the program: also used by the P key of the third-angle display.
void apply_sheet_options(App& app, const HostOptions& host);
// 0 when every file asked for is written; otherwise 1 and one line on err.
int run_export(App& app, const HostOptions& host, std::FILE* err);

}  // namespace wv
