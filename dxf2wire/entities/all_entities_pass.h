// The first pass of an --all-entities conversion: the edges of every
// entity, placed (--z-up, --fit), rounded to floats, each edge once, into
// the segment work file (six floats each).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "dxf2wire/entities/conversion_report.h"
#include "dxf2wire/lines/segment_records.h"
#include "dxf2wire/reading/group_source.h"

namespace wv {

struct PlacementOptions {
  int arc_segments = 5;
  bool z_up = false;
  bool fit = false;
  double fit_size = 0;  // 0: --fit only moves
  bool keep_centre_lines = false;
};

// Read the drawing from groups and append its segments to segments_out.
// directory holds the work file of --fit (edges in double, placed once
// the drawing's extent is known). Throws std::runtime_error or DxfError.
SegmentRecords all_entities_pass(GroupSource& groups,
                                 const PlacementOptions& options,
                                 const std::string& directory,
                                 std::FILE* segments_out,
                                 ConversionReport& report,
                                 const std::function<void()>& on_entities);

}  // namespace wv
