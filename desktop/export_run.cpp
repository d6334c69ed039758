#include "desktop/export_run.h"

#include <string>

#include "core/model_measures.h"
#include "desktop/host_file.h"
#include "drawing/dxf_writer.h"
#include "drawing/model_segments.h"
#include "drawing/views.h"
#include "model/model_file.h"
#include "shell/model_path.h"
#include "shell/startup.h"
#include "shell/switches.h"
#include "storage/file_screens.h"
#include "view/projection.h"
#include "view/sheet_output.h"

namespace wv {
namespace {

// The model named on the command line, or the built-in solid when none is
// named. Unlike the start-up, a named model that is missing is an error: a
// worksheet of the built-in solid under that name would mislead.
bool load_model(App& app, const std::string& model_path, std::string& error) {
  State& st = app.st;
  split_command_line(app.sys.command_tail(), st.cmd_words, MAX_WORD);
  if (!model_path.empty()) {
    try {
      read_model_at_path(model_path, st.model);
      st.model_name = model_name_of_path(model_path);
    } catch (const RunError& e) {
      error = "cannot read the model file " + model_path + " (error " +
              std::to_string(e.code) + ")";
      return false;
    }
  }
  for (const std::string& word : st.cmd_words) {
    if (!st.model_name.empty()) break;
    if (word.empty() || word[0] == '/' || word[0] == '-') continue;
    try {
      if (file_exists(app, word) != 1) {
        error = "there is no model file " + word;
        return false;
      }
      read_model_file(app.sys.disk, word, st.model);
      st.model_name = word;
    } catch (const RunError& e) {
      app.sys.disk.abandon_file();
      error = "cannot read the model file " + word + " (error " +
              std::to_string(e.code) + ")";
      return false;
    }
    break;
  }
  if (st.model_name.empty()) load_default_solid(st);
  compute_extent(st);
  apply_switches(app);
  return true;
}

// The segments whose faces could not be told, which the drawing shows as
// edges in sight whatever lies in front of them.
void say_undecided(const App& app, std::FILE* err) {
  constexpr std::size_t NAMED = 10;
  const auto undecided = find_faces(solid_segments(segments_of(app.st.model)))
                             .undecided_segments();
  if (undecided.empty()) return;
  std::string list;
  for (std::size_t i = 0; i < undecided.size() && i < NAMED; ++i)
    list += (i ? ", " : "") + std::to_string(undecided[i] + 1);
  if (undecided.size() > NAMED)
    list += " and " + std::to_string(undecided.size() - NAMED) + " more";
  std::fprintf(err,
               "wireview: no closed solid found at segment%s %s: drawn as "
               "edges in sight\n",
               undecided.size() > 1 ? "s" : "", list.c_str());
}

}  // namespace

void apply_sheet_options(App& app, const HostOptions& host) {
  SheetOptions& o = app.sheet_choice;
  o.size = host.sheet_a3 ? SheetSize::a3 : SheetSize::a4;
  o.dimensions = host.dimensions;
  o.grid = host.grid;
  o.iso_view = !host.three_views;
  if (!host.scale_drawing.empty()) o.scale = parse_scale(host.scale_drawing);
  o.hidden = host.hidden == "omit"    ? HiddenStyle::omit
             : host.hidden == "solid" ? HiddenStyle::solid
                                      : HiddenStyle::dashed;
  app.st.view.first_angle = host.first_angle ? 1 : 0;
}

int run_export(App& app, const HostOptions& host, std::FILE* err) {
  std::string error;
  auto fail = [&] {
    std::fprintf(err, "wireview: %s\n", error.c_str());
    return 1;
  };
  SheetFormat format = SheetFormat::pdf;
  if (!host.export_path.empty() && !sheet_format_of(host.export_path, format)) {
    error = "--export needs a file name ending in " + sheet_extensions_text();
    return fail();
  }
  if (!host.export_model_path.empty()) {
    SheetFormat model_format = SheetFormat::pdf;
    if (!sheet_format_of(host.export_model_path, model_format) ||
        model_format != SheetFormat::dxf) {
      error = "--export-model needs a file name ending in .dxf";
      return fail();
    }
  }
  if (!host.export_path.empty() && !host.export_model_path.empty() &&
      same_host_file(host.export_path, host.export_model_path)) {
    error = "--export and --export-model name the same file " +
            host.export_model_path + "; give two names";
    return fail();
  }
  if (!load_model(app, host.model_path, error)) return fail();
  if (!host.export_path.empty()) {
    std::string bytes;
    if (!sheet_file_bytes(app, format, bytes, error)) return fail();
    if (!write_host_file(host.export_path, bytes, error)) return fail();
    if (host.hidden != "solid") say_undecided(app, err);
  }
  if (!host.export_model_path.empty() &&
      !write_host_file(host.export_model_path,
                       model_dxf(segments_of(app.st.model)), error))
    return fail();
  return 0;
}

}  // namespace wv
