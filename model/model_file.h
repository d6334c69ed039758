// The model file: header record (centre x, y, z, segment count), one record
// of six numbers per segment, a title line; CR LF line ends. Free of screen
// code: dxf2wire links it too.
#pragma once

#include <string>
#include <string_view>

#include "model/wire_model.h"
#include "platform/machine/number_form.h"
#include "platform/services/disk.h"

namespace wv {

// Read point 0, segment_count and the segments from the file. The count is
// rounded and limited to 0..MAX_SEGMENTS; reading ends early at the end of
// the file, at text where a number is expected, or inside a record (the
// count stays as announced). Other points are not touched. Disk errors are
// RunErrors.
void read_model_file(Disk& disk, const std::string& name, WireModel& model);
// The same from the bytes of a model file in memory (one received over
// the network), read as the file would be.
void read_model_bytes(const std::string& bytes, WireModel& model);
// Write the model with wireview's spacing and the title as the last line;
// an empty model is written with one record of six zeros.
void write_model_file(Disk& disk, const std::string& name,
                      const WireModel& model, const std::string& title);
// The bytes write_model_file writes, in memory.
std::string model_file_bytes(const WireModel& model, const std::string& title);
// The same into the file already open for writing (the save writes into a
// temporary file first).
void write_model_records(Disk& disk, const WireModel& model,
                         const std::string& title);
// The text of one wireview record: the numbers' forms, one extra blank
// between them.
std::string spaced_record(const float* values, int count);
// Append a number's form at the next 14-column print zone of a line.
void append_at_zone(std::string& line, std::string_view item);

}  // namespace wv
