#include "shell/host_options.h"

#include <cctype>

#include "drawing/files/sheet_file.h"
#include "drawing/scale.h"
#include "shell/model_path.h"

namespace wv {
namespace {

// Every host option by name, with the form of its value (nullptr: a
// switch of its own, no value).
struct OptionName {
  const char* name;
  const char* value;
};
constexpr OptionName OPTION_NAMES[] = {
    {"headless", nullptr},    {"script", "FILE"},
    {"dump", "DIR"},          {"wav", "FILE"},
    {"scale", "N"},           {"lang", "LANG"},
    {"fullscreen", nullptr},  {"mute", nullptr},
    {"export", "FILE"},       {"export-model", "FILE.dxf"},
    {"sheet", "A4|A3"},       {"projection", "third|first"},
    {"dimensions", nullptr},  {"grid", nullptr},
    {"scale-drawing", "1:N"}, {"help", nullptr},
    {"version", nullptr},     {"samples", nullptr},
    {"class", "URL"},
};

bool same_letters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A word of one "-" and a host option's name (any case), with its value
// for an option that takes one: most likely meant as that option.
bool is_single_dash_option(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') return false;
  const std::string rest = arg.substr(1);
  const std::size_t equals = rest.find('=');
  const std::string name = rest.substr(0, equals);
  for (const OptionName& option : OPTION_NAMES) {
    if (!same_letters(name, option.name)) continue;
    if (option.value == nullptr ? equals == std::string::npos
                                : equals != std::string::npos)
      return true;
  }
  return false;
}

// --export x.pdf: a value option without its "=".
const OptionName* value_option_named(const std::string& arg) {
  for (const OptionName& option : OPTION_NAMES)
    if (option.value != nullptr && arg == std::string("--") + option.name)
      return &option;
  return nullptr;
}

bool take_value(const std::string& arg, const std::string& name,
                std::string& value) {
  const std::string prefix = name + "=";
  if (arg.compare(0, prefix.size(), prefix) != 0) return false;
  value = arg.substr(prefix.size());
  return true;
}

// "/Q" or "-q" written alone: the next word is the task of exercise
// mode, a path included (/Q ../tasks/ｶﾀﾞｲ1), not the model to show.
bool is_task_switch_word(const std::string& arg) {
  return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') &&
         (arg[1] == 'Q' || arg[1] == 'q');
}

}  // namespace

bool parse_host_options(const std::vector<std::string>& args,
                        HostOptions& options, std::string& error) {
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (is_single_dash_option(arg)) {
      error = arg + " is no switch: did you mean -" + arg + "?";
      return false;
    }
    const bool host_option = arg.size() >= 2 && arg.compare(0, 2, "--") == 0;
    if (!host_option && names_model_file(arg) &&
        !(i > 0 && is_task_switch_word(args[i - 1]))) {
      if (options.model_path.empty()) options.model_path = arg;
      continue;
    }
    if (!host_option) {
      if (!tail.empty()) tail += ' ';
      tail += arg;
      continue;
    }
    std::string value;
    if (arg == "--headless") {
      options.headless = true;
    } else if (take_value(arg, "--script", value)) {
      options.script_path = value;
    } else if (take_value(arg, "--dump", value)) {
      options.dump_dir = value;
    } else if (take_value(arg, "--wav", value)) {
      options.wav_path = value;
    } else if (arg == "--scale=fit") {
      options.scale_fit = true;
      options.scale_given = false;
    } else if (take_value(arg, "--scale", value)) {
      int scale = 0;
      for (char c : value) {
        if (c < '0' || c > '9' || scale > 100) {
          scale = 0;
          break;
        }
        scale = scale * 10 + (c - '0');
      }
      if (scale < 1 || scale > 16) {
        error = "--scale needs a whole number from 1 to 16, or fit";
        return false;
      }
      options.scale = scale;
      options.scale_given = true;
      options.scale_fit = false;
    } else if (take_value(arg, "--lang", value)) {
      if (!parse_lang(value, options.lang)) {
        error = "--lang needs ja or en";
        return false;
      }
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--mute") {
      options.mute = true;
    } else if (take_value(arg, "--export", value)) {
      options.export_path = value;
    } else if (take_value(arg, "--export-model", value)) {
      options.export_model_path = value;
    } else if (take_value(arg, "--sheet", value)) {
      if (value != "A4" && value != "A3" && value != "a4" && value != "a3") {
        error = "--sheet needs A4 or A3";
        return false;
      }
      options.sheet_a3 = value == "A3" || value == "a3";
    } else if (take_value(arg, "--projection", value)) {
      if (value != "third" && value != "first") {
        error = "--projection needs third or first";
        return false;
      }
      options.first_angle = value == "first";
    } else if (arg == "--dimensions") {
      options.dimensions = true;
    } else if (arg == "--grid") {
      options.grid = true;
    } else if (take_value(arg, "--scale-drawing", value)) {
      if (!parse_scale(value)) {
        error = "--scale-drawing needs 1:N or N:1 (N a whole number)";
        return false;
      }
      options.scale_drawing = value;
    } else if (take_value(arg, "--views", value)) {
      if (value != "three" && value != "all") {
        error = "--views needs three or all";
        return false;
      }
      options.three_views = value == "three";
    } else if (take_value(arg, "--hidden", value)) {
      if (value != "dashed" && value != "omit" && value != "solid") {
        error = "--hidden needs dashed, omit or solid";
        return false;
      }
      options.hidden = value;
    } else if (arg == "--hidden-lines") {
      options.hidden_lines = true;
    } else if (take_value(arg, "--class", value)) {
      if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
        error = "--class needs the class server's address, http://HOST:PORT";
        return false;
      }
      options.class_url = value;
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--samples") {
      options.samples = true;
    } else if (const OptionName* option = value_option_named(arg)) {
      const bool next_is_value =
          i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
      error = arg + " takes its value after \"=\": write " + arg + "=" +
              (next_is_value ? args[i + 1] : option->value);
      return false;
    } else {
      error = "unknown option " + arg + " (see wireview --help)";
      return false;
    }
    if ((arg.rfind("--script=", 0) == 0 || arg.rfind("--dump=", 0) == 0 ||
         arg.rfind("--wav=", 0) == 0 || arg.rfind("--export=", 0) == 0 ||
         arg.rfind("--export-model=", 0) == 0) &&
        value.empty()) {
      error = arg + " needs a file name";
      return false;
    }
  }
  options.command_tail = tail;
  return true;
}

const char* help_text() {
  static const std::string text =
      std::string(R"(usage: wireview [host options] [switches] [model file ...]

An interactive 3D wireframe modeller for teaching technical drawing.
A model file outside the current directory is named through a path
(/tmp/model, ./model, models/model) and read from there.

Switches (also written with "-"; upper or lower case):
  /Wn   frame delay in units of 10 microseconds (0 or none: the reference pace)
  /Un   cursor step of the drawing editor in mm (1..200, default 20)
  /Sn   size of the work cube in mm (1..1000, default 100)
  /On   starting zoom n x 2.4 (0.1..10; default: the model fills the view)
  /V    SHIFT+f8 does not switch the guide lines
  /T    f7 (third-angle drawing) is taken away
  /D    files cannot be deleted
  /Fn   takes away f1..f10 (n = 1..10) or deleting files (n = 0)
  /R    the R key does not enter arcs
  /Q name  exercise: the model file name is the task; start with an empty
        model, f7 draws the task, K checks the model against it; name may
        be a path (../tasks/T1, /srv/class/T1)
  /Kn   with /Q: what K shows: 0 nothing, 1 the counts, 2 the counts and the
        views that differ, 3 the counts and the edges in colour (default)

Keys: f1 zoom in, f2 zoom out, f3 front, f4 plan, f5 right side, f6 isometric,
  f7 third-angle drawing, f8 drawing mode (SHIFT+f8 guide lines), f9 load,
  f10 save (SHIFT+f10 delete), cursor keys turn, SPACE spins, ESC stops,
  SHIFT+ESC or STOP (Pause/Break or End) quits. Drawing mode: X Y Z step the
  cursor (with SHIFT backwards), RETURN fixes points (SHIFT+RETURN erases),
  BS cuts, O to the origin, R arcs. Kana lock: Scroll Lock or Insert.
  Alt+Enter fullscreen, F12 screenshot (wireview-NNNN.png; the bottom row
  says which file it wrote or why not).

Host options:
  --headless       no window and no sound device, virtual clock
  --script=FILE    feed keys from FILE (one step a line)
  --dump=DIR       directory for the dumps of the script
  --wav=FILE       also write everything the beeper plays to a WAV file
  --scale=N        window scale factor (default 2); said on standard error
                   when the screen is too small for it (the default too)
  --scale=fit      the picture as large as the window or screen allows, whole
                   scale or not (sharp pixels, shape kept, black borders;
                   the window's frame fits the desktop);
                   fullscreen fits unless --scale=N is given
  --fullscreen     start in fullscreen
  --mute           no sound from the beeper
  --lang=LANG      the language of the screens: ja (Japanese, the default
                   whatever the system's locale) or en (English)
  --projection=first  the third-angle display (f7) and the drawings in
                   first-angle arrangement (default: third)
  --export=FILE    write the printable drawing of the model named on the
                   command line (or of the built-in solid) and exit without a
                   window: FILE)") +
      sheet_extensions_text() + R"( (exit 1 on failure)
  --export-model=FILE.dxf  write the model as 3D LINEs of a DXF file and exit
  --sheet=A4|A3    sheet size of the drawings (landscape; default A4)
  --scale-drawing=1:N|N:1  scale of the drawings (default: the largest
                   standard scale at which the views fit)
  --dimensions     overall dimensions on the drawings
  --grid           a grid of the cursor step (/U) behind the views
  --views=three|all  three: the front, plan and right-side views only, no
                   isometric view (a task sheet that keeps the answer);
                   all: with the isometric view (the default)
  --hidden=dashed|omit|solid  the edges the solid hides on the drawings:
                   dashed thin lines (default, when the wireframe's faces are
                   found), left out, or drawn like the others
  --hidden-lines   the edges the solid hides dashed in the views of the
                   screen too (main views, spin, f7); off by default
  On the third-angle display, P writes NAME.pdf into the current directory
  (never replacing a file) and SHIFT+P switches third/first angle; in
  exercise mode (/Q) P writes the task's sheet with the three views only.
  --samples        copy the sample models (and the blank sheet 白紙) into
                   the current directory, never replacing a file, and end
                   (exit 1 with the reason when one cannot be copied)
  --class=URL      a class on the school network: ask on the bottom row for
                   the class code, the name and the 4-digit PIN, join the
                   class server wireview-class at URL (http://HOST:PORT), pick
                   one of its open tasks (or the one of /Q name) and start
                   exercise mode with it; every K is reported as a check and
                   H (kana: ｸ) hands the model in. Reports the server does not
                   answer wait in the outbox ($XDG_DATA_HOME/wireview) and
                   go when it answers again (tried every 5 s) or at the
                   next start
  --help, --version
  A host option needs two dashes and its value after "=" (--scale=fit).
)";
  return text.c_str();
}

}  // namespace wv
