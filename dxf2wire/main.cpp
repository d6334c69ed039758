// dxf2wire: converts the LINE entities of a DXF drawing into a model file
// for wireview. With no file names it asks for them; "dxf2wire SOURCE
// DEST" converts without asking.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "dxf2wire/console.h"
#include "dxf2wire/converter.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/source_name.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

const char* const USAGE =
    "Usage: dxf2wire [OPTIONS]\n"
    "       dxf2wire [OPTIONS] SOURCE DEST\n"
    "\n"
    "Converts the LINE entities of the ENTITIES section of a DXF drawing\n"
    "into a wireview model file (CR LF lines: a header with the largest\n"
    "coordinate three times and the segment count, one record per segment,\n"
    "the converter's banner as the last line). Coordinates are taken over\n"
    "unchanged. wireview loads at most 1000 segments.\n"
    "\n"
    "Without file names the converter asks for them: the DXF file's name\n"
    "without \".dxf\" (which is appended unless the name ends in .dxf, in\n"
    "any case; when no file has exactly that name, one that differs only\n"
    "in upper and lower case is taken and named) and the model file's name.\n"
    "SOURCE is the DXF file's name as given, DEST the model file's name.\n"
    "An existing DEST is replaced, only once the conversion has succeeded;\n"
    "DEST is never the DXF file itself. Binary DXF and CR-only line ends\n"
    "are read too.\n"
    "\n"
    "Options:\n"
    "  --any-version  pass over group codes of DXF R13 and later (100,\n"
    "                 102, 330, 360, ...), so drawings saved by current CAD\n"
    "                 programs convert; without it such codes stop the\n"
    "                 conversion with \"Invalid group code\"\n"
    "  --all-entities every straight edge of the drawing's model space:\n"
    "                 LINE, LWPOLYLINE/POLYLINE (bulges, 3D, meshes),\n"
    "                 3DFACE, SOLID, TRACE, ARC/CIRCLE/ELLIPSE as chords,\n"
    "                 INSERT/MINSERT with nested blocks; paper space and\n"
    "                 frozen or switched-off layers passed over; each edge\n"
    "                 once; a report at the end (implies --any-version)\n"
    "  --arc-segments=N  chords per quarter circle (default 5)\n"
    "  --z-up         turn a Z-up CAD drawing so that its top view is\n"
    "                 wireview's plan view\n"
    "  --fit[=SIZE]   move the smallest corner to the origin; with SIZE\n"
    "                 also scale the largest extent to SIZE mm\n"
    "  --keep-centre-lines  keep the entities drawn in a centre or chain\n"
    "                 linetype (their own or their layer's): CENTER,\n"
    "                 CENTER2, CENTERX2, DASHDOT, DIVIDE, PHANTOM (and their\n"
    "                 2 and X2 forms), CHAIN, ACAD_ISO04W100 to 06 and 08 to\n"
    "                 15, JIS_08_* and JIS_09_*; without it they are passed\n"
    "                 over and counted in the report, as they are no edges\n"
    "                 of the part (HIDDEN lines are, and stay)\n"
    "                 (--arc-segments, --z-up, --fit, --keep-centre-lines\n"
    "                 need --all-entities)\n"
    "  --quiet        no \"Line from\" line per segment\n"
    "  --version      show the banner\n"
    "  --help         show this text\n"
    "\n"
    "Typical: dxf2wire --all-entities --z-up --fit PART.dxf PART\n"
    "\n"
    "Exit status: 0 after a conversion, 1 when it failed (one line tells\n"
    "why; no model file is written).\n";

// The number behind prefix in word, within [low, high].
bool number_after(const std::string& word, const std::string& prefix,
                  double low, double high, double& value) {
  const std::string text = word.substr(prefix.size());
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && value >= low &&
         value <= high;
}

int fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  return EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output is a write error the conversion
  // reports (and cleans up after), not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  wv::ConvertOptions options;
  std::vector<std::string> names;
  std::string placement_given;  // an option that needs --all-entities
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(USAGE, stdout);
      return EXIT_OK;
    }
    if (word == "--version") {
      std::puts(wv::BANNER_TEXT);
      return EXIT_OK;
    }
    if (word == "--any-version") {
      options.any_version = true;
    } else if (word == "--all-entities") {
      options.all_entities = true;
      options.any_version = true;
    } else if (word == "--quiet") {
      options.quiet = true;
    } else if (word == "--z-up") {
      options.placement.z_up = true;
      placement_given = word;
    } else if (word == "--keep-centre-lines") {
      options.placement.keep_centre_lines = true;
      placement_given = word;
    } else if (word == "--fit") {
      options.placement.fit = true;
      placement_given = word;
    } else if (word.rfind("--fit=", 0) == 0) {
      double size = 0;
      if (!number_after(word, "--fit=", 1e-30, 1e30, size)) {
        return fail(
            "dxf2wire: --fit=SIZE needs a size from 1e-30 to 1e30 mm (see "
            "dxf2wire --help)");
      }
      options.placement.fit = true;
      options.placement.fit_size = size;
      placement_given = word;
    } else if (word.rfind("--arc-segments=", 0) == 0) {
      double n = 0;
      if (!number_after(word, "--arc-segments=", 1, 1000, n) ||
          n != static_cast<int>(n)) {
        return fail(
            "dxf2wire: --arc-segments=N needs a whole number from 1 "
            "to 1000 (see dxf2wire --help)");
      }
      options.placement.arc_segments = static_cast<int>(n);
      placement_given = word;
    } else if (word.size() > 1 && word[0] == '-' && word != "-") {
      return fail("dxf2wire: unknown option " + word +
                  " (see dxf2wire --help)");
    } else {
      names.push_back(word);
    }
  }
  if (!placement_given.empty() && !options.all_entities) {
    return fail("dxf2wire: " + placement_given +
                " works with --all-entities (see dxf2wire --help)");
  }
  if (names.size() != 0 && names.size() != 2) {
    return fail(
        "dxf2wire: give both SOURCE and DEST, or neither (see "
        "dxf2wire --help)");
  }

  std::puts(wv::BANNER_TEXT);
  std::string source, dest;
  if (names.empty()) {
    const auto typed_source = wv::input_line("DXF  file name[Source]: ");
    if (!typed_source) return fail("dxf2wire: no DXF file name given");
    const auto typed_dest = wv::input_line("MOKU file name[Dest. ]: ");
    if (!typed_dest) return fail("dxf2wire: no MOKU file name given");
    const wv::SourceName found = wv::source_file_of(*typed_source);
    source = found.path;
    // A file found without regard to case is named before it is read.
    if (found.matched) std::printf("* DXF file %s\n", source.c_str());
    dest = *typed_dest;
  } else {
    source = names[0];
    dest = names[1];
  }
  try {
    wv::convert_dxf(source, dest, options, stdout);
  } catch (const wv::LaterVersionError& e) {
    // The refusal stays the one line on stderr; the hint follows it on
    // the console.
    fail(e.what());
    std::puts(
        "* The drawing has group codes of DXF R13 or later: "
        "dxf2wire --any-version reads it");
    return EXIT_FAILED;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  std::fflush(stdout);
  return EXIT_OK;
}
