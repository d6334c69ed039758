// The program entry of wireview in the page: the browser's storage as the
// current directory, the command tail from the page's address and the
// language of the page, then the run itself, as the desktop entry does it.
#include <cstdio>
#include <exception>
#include <memory>

#include "core/state.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "shell/page_import.h"
#include "shell/startup.h"
#include "view/sheet_output.h"

int main() {
  auto backend = std::make_unique<wv::WebBackend>();
  backend->open_storage();
  wv::PlatformOptions options;
  options.command_tail = backend->command_tail();
  auto platform = std::make_unique<wv::Platform>(*backend, std::move(options));
  backend->set_frame_counter([&platform] { return platform->frames(); });
  int status = 0;
  bool failed = false;
  auto app = std::make_unique<wv::App>(*platform);
  // Japanese unless the page asks for English.
  wv::parse_lang(backend->language(), app->st.lang);
  const wv::Lang lang = app->st.lang;
  app->hidden_lines = backend->hidden_lines();
  backend->set_importer([lang](const std::string& upload_path,
                               const std::string& file_name,
                               const std::string& directory) {
    return wv::import_file(upload_path, file_name, directory, lang);
  });
  // The drawing of the model in memory, as the desktop's --export=NAME.svg.
  backend->set_drawing_maker([&app](std::string& name) {
    name = (app->st.model_name.empty() ? "wireview" : app->st.model_name) +
           std::string(".svg");
    std::string svg, error;
    if (!wv::sheet_file_bytes(*app, wv::SheetFormat::svg, svg, error))
      svg.clear();
    return svg;
  });
  try {
    wv::run_wireview(*app);
  } catch (const wv::ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wireview: %s\n", e.what());
    failed = true;
  }
  platform->finish_run();
  backend->program_ended(status, failed);
  backend->serve_after_end();
}
