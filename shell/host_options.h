// The host options (--...) of wireview, taken off the command line before
// the program's own switches are read.
#pragma once

#include <string>
#include <vector>

#include "texts/texts.h"

namespace wv {

struct HostOptions {
  bool headless = false;
  std::string script_path;
  std::string dump_dir;
  std::string wav_path;
  int scale = 2;
  bool scale_given = false;  // --scale=N on the command line
  bool scale_fit = false;    // --scale=fit
  bool fullscreen = false;
  bool mute = false;
  bool help = false;
  bool version = false;
  // The language of the screens: Japanese unless --lang=en, whatever the
  // locale of the system.
  Lang lang = Lang::JA;
  bool samples = false;      // copy the sample models here, then end
  std::string command_tail;  // the remaining words joined by single blanks
  // The first argument naming an existing model file through a path
  // (shell/model_path.h); such arguments are not in command_tail.
  std::string model_path;
  // Printable drawings: write the sheet (--export) and/or the model as a
  // 3D DXF (--export-model) and exit without a window.
  std::string export_path;
  std::string export_model_path;
  bool sheet_a3 = false;
  bool first_angle = false;
  bool dimensions = false;
  bool grid = false;
  std::string scale_drawing;  // "1:N" or "N:1", checked when parsed
  bool three_views = false;   // --views=three: no isometric view
  // The hidden edges on the drawings: "dashed" (default), "omit", "solid".
  std::string hidden = "dashed";
  bool hidden_lines = false;  // the screen's views too, dashed
  // --class=URL: the class server the exercise's task comes from and its
  // checks and hand-ins go to.
  std::string class_url;
};

// False with a one-line message for an unknown or malformed option, for a
// word that is a host option written with one "-" (-scale=fit would be the
// switch /S), and for a value option given without "=" (--export x.pdf).
bool parse_host_options(const std::vector<std::string>& args,
                        HostOptions& options, std::string& error);

// The text of --help.
const char* help_text();

}  // namespace wv
