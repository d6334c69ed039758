#include "dxf2wire/entities/linetypes.h"

#include <string>

#include "dxf2wire/entities/drawing_tables.h"

namespace wv {
namespace {

// Whole names, upper case: the standard linetype files of CAD programs
// (acad.lin, acadiso.lin) and the names of other programs.
constexpr std::string_view CENTRE_LINETYPES[] = {
    "CENTER",         "CENTER2",        "CENTERX2",       "DASHDOT",
    "DASHDOT2",       "DASHDOTX2",      "DIVIDE",         "DIVIDE2",
    "DIVIDEX2",       "PHANTOM",        "PHANTOM2",       "PHANTOMX2",
    "CHAIN",          "CHAIN2",         "CHAINX2",        "CENTRE",
    "ACAD_ISO04W100", "ACAD_ISO05W100", "ACAD_ISO06W100", "ACAD_ISO08W100",
    "ACAD_ISO09W100", "ACAD_ISO10W100", "ACAD_ISO11W100", "ACAD_ISO12W100",
    "ACAD_ISO13W100", "ACAD_ISO14W100", "ACAD_ISO15W100",
};
// Families named by a prefix: JIS chain lines (one and two dots) in
// their dash lengths (JIS_08_11, JIS_09_29, ...).
constexpr std::string_view CENTRE_PREFIXES[] = {"JIS_08_", "JIS_09_"};

}  // namespace

bool is_centre_linetype(std::string_view name) {
  const std::string key = name_key(name);
  for (const std::string_view known : CENTRE_LINETYPES) {
    if (key == known) return true;
  }
  for (const std::string_view prefix : CENTRE_PREFIXES) {
    if (key.size() > prefix.size() &&
        key.compare(0, prefix.size(), prefix) == 0)
      return true;
  }
  return false;
}

}  // namespace wv
