// The second pass of the converter: segments (six floats each) read from
// the work file, formatted on helper threads block by block, and their
// records and echo lines written in order, so formatting overlaps reading
// and writing.
#pragma once

#include <cstdint>
#include <cstdio>

namespace wv {

// Copy count segments from segments (binary, six floats each) as records
// to model and echo lines to console (none when console is null). False
// on a read or write error
// (errno tells which); what was written by then is incomplete.
bool write_segments(std::FILE* segments, std::uint64_t count, std::FILE* model,
                    std::FILE* console);

}  // namespace wv
