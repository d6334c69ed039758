// dxf2wire: converts the LINE entities of a DXF drawing into a model file
// for wireview. With no file names it asks for them; "dxf2wire SOURCE
// DEST" converts without asking.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "dxf2wire/converter.h"
#include "platform/console.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

const char* const USAGE =
    "Usage: dxf2wire [--any-version]\n"
    "       dxf2wire [--any-version] SOURCE DEST\n"
    "\n"
    "Converts the LINE entities of the ENTITIES section of a DXF drawing\n"
    "into a wireview model file (CR LF lines: a header with the largest\n"
    "coordinate three times and the segment count, one record per segment,\n"
    "the converter's banner as the last line). Coordinates are taken over\n"
    "unchanged. wireview loads at most 1000 segments.\n"
    "\n"
    "Without file names the converter asks for them: the DXF file's name\n"
    "without \".dxf\" (which is appended) and the model file's name.\n"
    "SOURCE is the DXF file's name as given, DEST the model file's name.\n"
    "An existing DEST is replaced, only once the conversion has succeeded.\n"
    "\n"
    "Options:\n"
    "  --any-version  pass over group codes of DXF R13 and later (100,\n"
    "                 102, 330, 360, ...), so drawings saved by current CAD\n"
    "                 programs convert; without it such codes stop the\n"
    "                 conversion with \"Invalid group code\"\n"
    "  --help         show this text\n"
    "\n"
    "Exit status: 0 after a conversion, 1 when it failed (one line tells\n"
    "why; no model file is written).\n";

int fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  return EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
  wv::ConvertOptions options;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(USAGE, stdout);
      return EXIT_OK;
    }
    if (word == "--any-version") {
      options.any_version = true;
    } else if (word.size() > 1 && word[0] == '-' && word != "-") {
      return fail("dxf2wire: unknown option " + word +
                  " (see dxf2wire --help)");
    } else {
      names.push_back(word);
    }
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
    source = *typed_source + ".dxf";
    dest = *typed_dest;
  } else {
    source = names[0];
    dest = names[1];
  }
  try {
    wv::convert_dxf(source, dest, options, stdout);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  std::fflush(stdout);
  return EXIT_OK;
}
