// The first pass of the LINE converter: the LINE entities of the ENTITIES
// section of a DXF file as segment records (six floats each) in a work
// file.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "dxf2wire/lines/segment_records.h"

namespace wv {

// Read input (named source in messages) and write its records to
// segments; on_entities runs once the ENTITIES section is found. Throws
// std::runtime_error (DxfError for a fault in the file) with the line to
// show.
SegmentRecords line_first_pass(const std::string& source, std::FILE* input,
                               bool any_version, std::FILE* segments,
                               const std::function<void()>& on_entities);

}  // namespace wv
