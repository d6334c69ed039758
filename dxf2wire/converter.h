// The conversion of the LINE entities of a DXF file into a model file, in
// two passes: the first collects the segments in a work file while
// counting them and tracking the largest coordinate, the second writes the
// header, which needs both, and the segments behind it.
#pragma once

#include <cstdio>
#include <string>

#include "dxf2wire/entities/all_entities_pass.h"
#include "dxf2wire/entities/conversion_report.h"

namespace wv {

inline constexpr const char* BANNER_TEXT = "DXF -> MOKU converter Ver.0.1";

struct ConvertOptions {
  bool any_version = false;  // pass over group codes of later DXF versions
  // Every straight edge of the drawing's model space, not only its LINE
  // entities (implies any_version); a report at the end.
  bool all_entities = false;
  PlacementOptions placement;  // --arc-segments, --z-up, --fit
  bool quiet = false;          // no echo line per segment
  // Receives the report of an all_entities conversion (also printed).
  ConversionReport* report = nullptr;
};

// Convert the DXF file source (opened as given) into the model file dest,
// printing the progress lines and one echo line per segment on console.
// On failure throws std::runtime_error whose what() is the one line to
// show; dest is then neither created nor changed.
void convert_dxf(const std::string& source, const std::string& dest,
                 const ConvertOptions& options, std::FILE* console);

}  // namespace wv
