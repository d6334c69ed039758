// The ENTITIES section of the LINE converter read on several threads. The
// main thread reads the file in blocks that end before a code-0 group
// (lines alternate code and value from the section's start, so a line's
// role is known from its number), helper threads read the groups of the
// blocks, and the main thread writes their LINE records in block order.
//
// It takes only files it can vouch for: whatever the sequential reader
// would refuse or read in a special way (an invalid code or coordinate,
// a code of a later version without any_version, a line longer than the
// line buffer, the end of the file inside the section, a read error) makes
// it give up, and the caller reads the file again with the sequential
// reader, which gives the same records or the same message.
#pragma once

#include <cstdio>
#include <string_view>

#include "dxf2wire/lines/output_buffer.h"
#include "dxf2wire/lines/segment_records.h"

namespace wv {

// buffered: the text already read from file after the ENTITIES line (it
// starts with a code line); file: the rest. True when the section was
// read to its ENDSEC and its records appended to out; false when the
// caller must read it sequentially (out may hold part of the records).
bool read_line_entities(std::string_view buffered, std::FILE* file,
                        bool any_version, OutputBuffer& out,
                        SegmentRecords& result);

}  // namespace wv
