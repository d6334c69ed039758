// The program entry of wireview: host options, the backend, the service
// layer, then the run itself.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "classnet/class_client.h"
#include "desktop/export_run.h"
#include "desktop/sample_copy.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services/platform.h"
#include "shell/host_options.h"
#include "shell/startup.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  wv::HostOptions host;
  std::string error;
  if (!wv::parse_host_options(args, host, error)) {
    std::fprintf(stderr, "wireview: %s\n", error.c_str());
    return 2;
  }
  if (host.help) {
    std::fputs(wv::help_text(), stdout);
    return 0;
  }
  if (host.version) {
    std::puts("wireview 2.1A");
    return 0;
  }
  if (host.samples) {
    const std::string from = wv::find_samples_dir(wv::executable_dir());
    if (from.empty()) {
      std::fprintf(stderr, "wireview: the sample models are not installed\n");
      return 1;
    }
    const wv::SampleCopyResult copy = wv::copy_samples(from, ".");
    std::fputs(copy.report.c_str(), stdout);
    std::printf(
        "%d sample models copied into the current directory, %d left "
        "out\n",
        copy.copied, copy.kept);
    std::fflush(stdout);
    if (copy.failed > 0) {
      std::fprintf(stderr,
                   "wireview: %d sample models could not be copied: %s\n",
                   copy.failed, copy.failure.c_str());
      return 1;
    }
    return copy.copied + copy.kept > 0 ? 0 : 1;
  }

  wv::PlatformOptions options;
  options.command_tail = host.command_tail;
  options.dump_dir = host.dump_dir;
  options.wav_path = host.wav_path;
  if (!host.script_path.empty()) {
    std::ifstream in(host.script_path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "wireview: cannot read the script %s\n",
                   host.script_path.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!wv::parse_script(text.str(), options.script, error)) {
      std::fprintf(stderr, "wireview: script %s %s\n", host.script_path.c_str(),
                   error.c_str());
      return 2;
    }
    options.has_script = true;
  }

  // An export runs without a window and ends when the files are written.
  const bool exporting =
      !host.export_path.empty() || !host.export_model_path.empty();
  std::unique_ptr<wv::Backend> backend;
  if (host.headless || exporting) {
    backend = std::make_unique<wv::HeadlessBackend>();
  } else {
    wv::SdlOptions sdl;
    sdl.scale = host.scale;
    sdl.scale_given = host.scale_given;
    sdl.fit = host.scale_fit;
    sdl.fullscreen = host.fullscreen;
    sdl.mute = host.mute;
    sdl.kana_note = wv::text_for(wv::TextId::WINDOW_KANA_NOTE, host.lang);
    sdl.screenshot_written =
        wv::text_for(wv::TextId::WINDOW_SCREENSHOT_WRITTEN, host.lang);
    sdl.screenshot_disk_full =
        wv::text_for(wv::TextId::DISK_FULL_TOP, host.lang);
    sdl.screenshot_protected =
        wv::text_for(wv::TextId::DISK_PROTECTED_TOP, host.lang);
    sdl.screenshot_failed =
        wv::text_for(wv::TextId::WINDOW_SCREENSHOT_FAILED, host.lang);
    backend = wv::make_sdl_backend(sdl, error);
    if (!backend) {
      std::fprintf(stderr,
                   "wireview: cannot open a window (%s); use --headless to "
                   "run without one\n",
                   error.c_str());
      return 1;
    }
  }

  auto platform = std::make_unique<wv::Platform>(*backend, std::move(options));
  int status = 0;
  // The state outlives the run: the final dump written below reads it.
  auto app = std::make_unique<wv::App>(*platform);
  app->st.lang = host.lang;
  wv::apply_sheet_options(*app, host);
  app->hidden_lines = host.hidden_lines;
  if (exporting) return wv::run_export(*app, host, stderr);
  if (!host.class_url.empty())
    wv::net::attach_class_client(*app, host.class_url);
  try {
    wv::run_wireview(*app, host.model_path);
  } catch (const wv::ProgramExit& exit) {
    status = exit.status;
  }
  platform->finish_run();
  // A dump or the WAV file that could not be written fails the run, as a
  // failed --export does.
  if (status == 0 && platform->recording_failed()) return 1;
  return status;
}
