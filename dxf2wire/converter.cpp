// The two passes of the converter. The segments wait in a binary work file
// (six floats each), which keeps memory constant; the model file is
// written to a second work file and moved over the destination only when
// it is complete.
#include "dxf2wire/converter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "dxf2wire/dxf_reader.h"
#include "dxf2wire/line_source.h"
#include "dxf2wire/work_file.h"
#include "platform/number_form.h"
#include "storage/model_file.h"

namespace wv {
namespace {

constexpr int RECORD_NUMBERS = 6;
constexpr std::size_t RECORDS_PER_READ = 4096;
constexpr std::size_t OUTPUT_BUFFER = 1 << 20;

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePointer = std::unique_ptr<std::FILE, CloseFile>;

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string system_reason() { return std::strerror(errno); }

void print_line(std::FILE* console, const std::string& text) {
  std::fputs(text.c_str(), console);
  std::fputc('\n', console);
}

// First pass: the DXF groups in, the segment records out.
class FirstPass {
 public:
  FirstPass(const std::string& source, DxfReader& reader, std::FILE* out)
      : source_(source), reader_(reader), out_(out) {}

  void find_entities();
  void convert_entities();

  std::uint64_t line_count = 0;
  float max_coord = 0;

 private:
  bool is(std::string_view value) const {
    return reader_.group_code == 0 && reader_.group_value == value;
  }
  void next_group(const char* missing);
  void read_line_entity();
  void take_point(float (&point)[3]);

  const std::string& source_;
  DxfReader& reader_;
  std::FILE* out_;
};

void FirstPass::next_group(const char* missing) {
  if (!reader_.read_group()) {
    throw std::runtime_error(source_ + ": " + missing);
  }
}

void FirstPass::find_entities() {
  const char* missing = "no ENTITIES section";
  for (;;) {
    next_group(missing);
    if (!is("SECTION")) continue;
    // The group after SECTION names it; its code is not looked at.
    next_group(missing);
    if (reader_.group_value == "ENTITIES") return;
  }
}

void FirstPass::convert_entities() {
  const char* missing = "the file ends inside the ENTITIES section";
  next_group(missing);
  for (;;) {
    if (is("ENDSEC")) return;
    if (is("LINE")) {
      read_line_entity();  // ends holding the next code-0 group
      continue;
    }
    next_group(missing);
  }
}

void FirstPass::take_point(float (&point)[3]) {
  point[0] = reader_.point_x;
  point[1] = reader_.point_y;
  point[2] = reader_.point_z;
  for (float value : point) {
    if (value > max_coord) max_coord = value;
  }
}

void FirstPass::read_line_entity() {
  // A LINE without its 10 or 11 group has (0, 0, 0) for that point.
  float record[2][3] = {{0, 0, 0}, {0, 0, 0}};
  for (;;) {
    next_group("the file ends inside a LINE entity");
    if (reader_.group_code == 10) take_point(record[0]);
    if (reader_.group_code == 11) take_point(record[1]);
    if (reader_.group_code == 0) break;
  }
  if (std::fwrite(record, sizeof record, 1, out_) != 1) {
    throw std::runtime_error("Cannot write the work file: " + system_reason());
  }
  ++line_count;
}

// The six numbers' forms at print zones, and the echo line on the console.
void write_segment(const float* values, std::string& record, std::string& echo,
                   std::FILE* model, std::FILE* console) {
  std::string forms[RECORD_NUMBERS];
  record.clear();
  for (int i = 0; i < RECORD_NUMBERS; ++i) {
    forms[i] = format_number(values[i]);
    append_at_zone(record, forms[i]);
  }
  record += "\r\n";
  std::fwrite(record.data(), 1, record.size(), model);
  echo = "Line from(";
  echo += forms[0];
  echo += ',';
  echo += forms[1];
  echo += ',';
  echo += forms[2];
  echo += ") to (";
  echo += forms[3];
  echo += ',';
  echo += forms[4];
  echo += ',';
  echo += forms[5];
  echo += ")\n";
  std::fwrite(echo.data(), 1, echo.size(), console);
}

}  // namespace

void convert_dxf(const std::string& source, const std::string& dest,
                 const ConvertOptions& options, std::FILE* console) {
  FilePointer input(std::fopen(source.c_str(), "rb"));
  if (!input) {
    throw std::runtime_error("Cannot open DXF file " + source + ": " +
                             system_reason());
  }
  const std::string directory = directory_of(dest);
  WorkFile segments(directory);
  std::setvbuf(segments.file(), nullptr, _IOFBF, 1 << 16);
  print_line(console, "* Now converting...");
  std::fflush(console);

  LineSource lines(input.get());
  DxfReader reader(lines, options.any_version);
  FirstPass pass(source, reader, segments.file());
  try {
    pass.find_entities();
    print_line(console, "* ENTITIES section");
    std::fflush(console);
    pass.convert_entities();
  } catch (const std::runtime_error&) {
    if (lines.failed()) {
      errno = lines.read_errno();
      throw std::runtime_error("Cannot read DXF file " + source + ": " +
                               system_reason());
    }
    throw;
  }
  input.reset();
  if (!segments.close()) {
    throw std::runtime_error("Cannot write the work file: " + system_reason());
  }

  // Second pass.
  print_line(console, "* Converting complete! Please wait...");
  std::fflush(console);
  if (!segments.reopen_for_reading()) {
    throw std::runtime_error("Cannot read the work file: " + system_reason());
  }
  WorkFile model(directory);
  std::setvbuf(model.file(), nullptr, _IOFBF, OUTPUT_BUFFER);

  std::string line;
  for (float value : {pass.max_coord, pass.max_coord, pass.max_coord}) {
    append_at_zone(line, format_number(value));
  }
  append_at_zone(line, format_number(static_cast<float>(pass.line_count)));
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), model.file());
  std::string label = "max = ";
  append_at_zone(label, format_number(pass.max_coord));
  print_line(console, label);

  std::unique_ptr<float[]> block(new float[RECORDS_PER_READ * RECORD_NUMBERS]);
  std::string echo;
  std::uint64_t left = pass.line_count;
  while (left > 0) {
    const std::size_t want = left < RECORDS_PER_READ
                                 ? static_cast<std::size_t>(left)
                                 : RECORDS_PER_READ;
    const std::size_t got = std::fread(
        block.get(), sizeof(float) * RECORD_NUMBERS, want, segments.file());
    if (got != want) {
      throw std::runtime_error("Cannot read the work file: " + system_reason());
    }
    for (std::size_t r = 0; r < got; ++r) {
      write_segment(block.get() + r * RECORD_NUMBERS, line, echo, model.file(),
                    console);
    }
    left -= got;
  }
  line = BANNER_TEXT;
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), model.file());
  if (!model.close() || !model.publish(dest)) {
    throw std::runtime_error("Cannot write MOKU file " + dest + ": " +
                             system_reason());
  }
  print_line(console, "* Finish !!!");
}

}  // namespace wv
