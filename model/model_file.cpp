// The model file reader and writer. The reader takes numbers in sequence,
// so either writer's spacing reads the same; a damaged file never overruns
// the tables: the count is limited to 0..MAX_SEGMENTS and the reading ends
// at the first record that is not complete.
#include "model/model_file.h"

#include <cmath>

#include "platform/machine/sjis.h"

namespace wv {
namespace {

constexpr int PRINT_ZONE = 14;
constexpr int HEADER_NUMBERS = 4;
constexpr int RECORD_NUMBERS = 6;

// Drops the open file when an error unwinds through a model operation.
class OpenFile {
 public:
  explicit OpenFile(Disk& disk) : disk_(disk) {}
  ~OpenFile() {
    if (!closed_) disk_.abandon_file();
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  void close() {
    closed_ = true;
    disk_.close_file();
  }

 private:
  Disk& disk_;
  bool closed_ = false;
};

// The announced count as a table size: rounded to the nearest whole number
// and limited to 0..MAX_SEGMENTS (an unreadable count is 0).
int usable_count(float announced) {
  if (std::isnan(announced)) return 0;
  const float rounded = std::round(announced);
  if (rounded <= 0) return 0;
  if (rounded >= MAX_SEGMENTS) return MAX_SEGMENTS;
  return static_cast<int>(rounded);
}

// n numbers, or false when the file ends or holds text before the n-th.
bool read_numbers(Disk& disk, float* values, int n) {
  for (int i = 0; i < n; ++i) {
    if (!disk.read_number(values[i])) return false;
  }
  return true;
}

}  // namespace

// The model of the file open for reading.
static void read_open_model(Disk& disk, WireModel& model) {
  OpenFile file(disk);
  float header[HEADER_NUMBERS] = {0, 0, 0, 0};
  int have = 0;
  while (have < HEADER_NUMBERS && disk.read_number(header[have])) ++have;
  // The centre values that could be read are taken; a header cut short
  // gives an empty model.
  if (have > 0) model.model_x[0] = header[0];
  if (have > 1) model.model_y[0] = header[1];
  if (have > 2) model.model_z[0] = header[2];
  const int count = have == HEADER_NUMBERS ? usable_count(header[3]) : 0;
  model.segment_count = static_cast<float>(count);
  for (int p = 1; p <= 2 * count; p += 2) {
    float r[RECORD_NUMBERS];
    // A record that is cut off by the end of the file or by text is not
    // taken: the reading ends as if the file ended before it.
    if (!read_numbers(disk, r, RECORD_NUMBERS)) break;
    model.model_x[p] = r[0];
    model.model_y[p] = r[1];
    model.model_z[p] = r[2];
    model.model_x[p + 1] = r[3];
    model.model_y[p + 1] = r[4];
    model.model_z[p + 1] = r[5];
    if (disk.at_end()) break;
  }
  file.close();
}

void read_model_file(Disk& disk, const std::string& name, WireModel& model) {
  disk.open_read(name);
  read_open_model(disk, model);
}

void read_model_bytes(const std::string& bytes, WireModel& model) {
  Disk memory;
  memory.open_read_bytes(bytes);
  read_open_model(memory, model);
}

std::string model_file_bytes(const WireModel& model, const std::string& title) {
  Disk memory;
  memory.open_write_memory();
  OpenFile file(memory);
  write_model_records(memory, model, title);
  file.close();
  return memory.written_bytes();
}

void write_model_records(Disk& disk, const WireModel& model,
                         const std::string& title) {
  const int count = usable_count(model.segment_count);
  const float header[HEADER_NUMBERS] = {model.model_x[0], model.model_y[0],
                                        model.model_z[0],
                                        static_cast<float>(count)};
  disk.write_line(spaced_record(header, HEADER_NUMBERS));
  for (int k = 1; k <= count; ++k) {
    const int p = 2 * k - 1;
    const float record[RECORD_NUMBERS] = {
        model.model_x[p],     model.model_y[p],     model.model_z[p],
        model.model_x[p + 1], model.model_y[p + 1], model.model_z[p + 1]};
    disk.write_line(spaced_record(record, RECORD_NUMBERS));
  }
  if (count == 0) {
    const float zeros[RECORD_NUMBERS] = {0, 0, 0, 0, 0, 0};
    disk.write_line(spaced_record(zeros, RECORD_NUMBERS));
  }
  // Model files keep their text in Shift-JIS, as the PC-98 wrote it.
  disk.write_line(utf8_to_sjis(title));
}

void write_model_file(Disk& disk, const std::string& name,
                      const WireModel& model, const std::string& title) {
  disk.open_write(name);
  OpenFile file(disk);
  write_model_records(disk, model, title);
  file.close();
}

std::string spaced_record(const float* values, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ' ';
    line += format_number(values[i]);
  }
  return line;
}

void append_at_zone(std::string& line, std::string_view item) {
  // A zone starts every 14 columns; an item that ran into the next zone
  // pushes the following one to the zone after it.
  const std::size_t zone =
      (line.size() + PRINT_ZONE - 1) / PRINT_ZONE * PRINT_ZONE;
  line.append(zone - line.size(), ' ');
  line += item;
}

}  // namespace wv
