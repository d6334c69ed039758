// The program entry of wireview in the page: the browser's storage as the
// current directory, the command tail from the page's address and the
// language of the page, then the run itself, as the desktop entry does it.
#include <emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "core/state.h"
#include "core/text_of.h"
#include "drawing/model_segments.h"
#include "model/model_file.h"
#include "page/model_names.h"
#include "page/page_import.h"
#include "page/tool_link.h"
#include "page/tool_requests.h"
#include "page/web_backend.h"
#include "platform/services/disk.h"
#include "platform/services/platform.h"
#include "shell/startup.h"
#include "shell/switches.h"
#include "shell/task_file.h"
#include "texts/texts.h"
#include "view/sheet_output.h"

namespace {

// The program of the page, for the page's questions.
wv::App* running_app = nullptr;

// The segments of a model as the model file writes them.
std::string segment_records(const wv::WireModel& model) {
  const int count = static_cast<int>(std::lround(std::fmax(
      0.0f, std::fmin(model.segment_count, float{wv::MAX_SEGMENTS}))));
  std::string text;
  for (int k = 1; k <= count; ++k) {
    const int p = 2 * k - 1;
    const float record[] = {model.model_x[p],     model.model_y[p],
                            model.model_z[p],     model.model_x[p + 1],
                            model.model_y[p + 1], model.model_z[p + 1]};
    text += wv::spaced_record(record, 6);
    text += '\n';
  }
  return text;
}

// Whether the model in memory has segments that are in no file: it is
// neither the file of its name as the directory holds it nor, without a
// name, the built-in solid.
bool unsaved_segments(const wv::App& app) {
  const std::string shown = segment_records(app.st.model);
  if (shown.empty()) return false;
  if (app.st.model_name.empty()) {
    static const std::string built_in = [] {
      auto st = std::make_unique<wv::State>();
      wv::load_default_solid(*st);
      return segment_records(st->model);
    }();
    return shown != built_in;
  }
  try {
    wv::Disk disk(wv::WEB_DIRECTORY);
    auto saved = std::make_unique<wv::WireModel>();
    wv::read_model_file(disk, app.st.model_name, *saved);
    disk.close_file();
    return segment_records(*saved) != shown;
  } catch (const wv::RunError&) {
    return true;  // no such file (any more)
  }
}

// A model or task name of the address typed in full-width katakana (as an
// input method gives it) stands for the half-width name the program's
// files have, when the directory holds that one and not the typed one.
std::string with_half_width_names(const std::string& tail) {
  std::string out;
  std::size_t start = 0;
  while (start <= tail.size()) {
    std::size_t end = tail.find(' ', start);
    if (end == std::string::npos) end = tail.size();
    std::string word = tail.substr(start, end - start);
    const std::string half = wv::half_width_katakana(word);
    if (half != word) {
      try {
        wv::Disk disk(wv::WEB_DIRECTORY);
        if (disk.host_name_of(word).empty() && !disk.host_name_of(half).empty())
          word = half;
      } catch (const wv::RunError&) {
        // the name stays as typed
      }
    }
    out += word;
    if (end < tail.size()) out += ' ';
    start = end + 1;
  }
  return out;
}

// The task of ?task=NAME on the page's disk: typed in full-width katakana it
// stands for the half-width name the disk holds, as in the address's words.
std::string task_on_disk(const std::string& name) {
  const std::string half = wv::half_width_katakana(name);
  if (half == name) return name;
  try {
    wv::Disk disk(wv::WEB_DIRECTORY);
    if (disk.host_name_of(name).empty() && !disk.host_name_of(half).empty())
      return half;
  } catch (const wv::RunError&) {
    // the name stays as typed
  }
  return name;
}

// ?task=NAME: exercise mode with the model file of that whole name (a class
// copy the join page links to), at the level of /K as with /Q; a task that
// is missing is told as /Q tells it.
bool start_page_task(wv::App& app, const std::string& name) {
  if (name.empty() || wv::is_path_name(name)) return false;
  if (wv::read_task(app, wv::TaskSwitch{name, -1})) {
    app.st.exercise.check_level = wv::check_level_switch(app.st).level;
    return true;
  }
  app.sys.screen.text_print_line(" " + name +
                                 wv::text_of(app.st, wv::TextId::NO_SUCH_FILE));
  app.sys.screen.text_print_line(
      wv::text_of(app.st, wv::TextId::SHOWING_DEFAULT_SOLID));
  app.sys.wait_key_or_time(5);
  return false;
}

// The model in memory as the model file f10 writes, through a scratch file
// outside the student's directory.
std::string model_file_bytes(const wv::App& app) {
  static const char* const SCRATCH_DIRECTORY = "/tmp";
  static const char* const SCRATCH_NAME = "REPORT";
  std::string bytes;
  try {
    wv::Disk disk(SCRATCH_DIRECTORY);
    wv::write_model_file(disk, SCRATCH_NAME, app.st.model,
                         wv::text_for(wv::TextId::TITLE, wv::Lang::JA));
    const std::string path =
        std::string(SCRATCH_DIRECTORY) + "/" + disk.host_name_of(SCRATCH_NAME);
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, n);
      std::fclose(in);
    }
    std::remove(path.c_str());
  } catch (const wv::RunError&) {
    bytes.clear();  // nothing to send
  }
  return bytes;
}

}  // namespace

// The page asks before it is left while this is 1.
extern "C" EMSCRIPTEN_KEEPALIVE int wv_unsaved_segments() {
  return running_app != nullptr && unsaved_segments(*running_app) ? 1 : 0;
}

int main() {
  auto backend = std::make_unique<wv::WebBackend>();
  backend->open_storage();
  wv::PlatformOptions options;
  options.command_tail = with_half_width_names(backend->command_tail());
  auto platform = std::make_unique<wv::Platform>(*backend, std::move(options));
  backend->set_frame_counter([&platform] { return platform->frames(); });
  int status = 0;
  bool failed = false;
  auto app = std::make_unique<wv::App>(*platform);
  running_app = app.get();
  // Japanese unless the page asks for English.
  wv::parse_lang(backend->language(), app->st.lang);
  const wv::Lang lang = app->st.lang;
  // The key bar's buttons follow the menu in the screens' language.
  constexpr wv::TextId MENU_TEXTS[] = {
      wv::TextId::MENU_ZOOM_IN,     wv::TextId::MENU_ZOOM_OUT,
      wv::TextId::MENU_FRONT,       wv::TextId::MENU_PLAN,
      wv::TextId::MENU_RIGHT,       wv::TextId::MENU_ISO,
      wv::TextId::MENU_THIRD_ANGLE, wv::TextId::MENU_DRAWING,
      wv::TextId::MENU_LOAD,        wv::TextId::MENU_SAVE,
  };
  wv::MenuLabels labels;
  for (std::size_t i = 0; i < labels.size(); ++i)
    labels[i] = std::string(wv::text_for(MENU_TEXTS[i], lang));
  backend->set_menu_labels(labels);
  app->hidden_lines = backend->hidden_lines();
  backend->set_importer([lang](const std::string& upload_path,
                               const std::string& file_name,
                               const std::string& directory,
                               const wv::ImportOptions& options) {
    return wv::import_file(upload_path, file_name, directory, lang, options);
  });
  // The drawing of the model in memory, as the desktop's --export=NAME.svg.
  // The page may ask for the three views only (a task sheet).
  backend->set_drawing_maker([&app](std::string& name, bool three_views) {
    name = (app->st.model_name.empty() ? "wireview" : app->st.model_name) +
           std::string(".svg");
    wv::SheetOptions options = wv::sheet_options_of(*app);
    if (three_views) options.iso_view = false;
    // The page's tools make it (the desktop's sheet code, loaded when first
    // used); empty when they cannot.
    wv::DrawingRequest request;
    request.options = options;
    request.segments = wv::segments_of(app->st.model);
    return wv::run_tool(wv::ToolJob::drawing, wv::encode_request(request));
  });
  // K and H of exercise mode, for the page's class server.
  wv::WebBackend& page = *backend;
  app->exercise_listener = [&page](wv::App& a, wv::ExerciseReport report) {
    const std::string bytes = model_file_bytes(a);
    if (bytes.empty()) return;
    page.exercise_report(
        report == wv::ExerciseReport::check ? "check" : "hand-in", bytes);
  };
  const std::string page_task = task_on_disk(backend->task_name());
  if (!page_task.empty())
    app->task_source = [page_task](wv::App& a, const std::string&) {
      return start_page_task(a, page_task);
    };
  try {
    wv::run_wireview(*app);
  } catch (const wv::ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wireview: %s\n", e.what());
    failed = true;
  }
  running_app = nullptr;
  platform->finish_run();
  backend->program_ended(status, failed);
  backend->serve_after_end();
}
