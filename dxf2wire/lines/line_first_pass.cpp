// The ENTITIES section of a regular file is read on several threads; when
// that reading gives up (a fault in the file, or a form it leaves to the
// sequential reader), the records written so far are dropped and the
// sequential reader reads the file again from its start, for the same
// records or the same message.
#include "dxf2wire/lines/line_first_pass.h"

#include <unistd.h>

#include <stdexcept>

#include "dxf2wire/lines/line_entities_pass.h"
#include "dxf2wire/lines/line_grammar.h"
#include "dxf2wire/lines/output_buffer.h"
#include "dxf2wire/lines/work_file.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/file_message.h"
#include "dxf2wire/reading/input_form.h"
#include "dxf2wire/reading/line_source.h"

namespace wv {
namespace {

struct RecordOutput {
  OutputBuffer& out;
  void line(const float (&record)[6]) {
    out.append({reinterpret_cast<const char*>(record), sizeof record});
  }
};

// The sequential reading: the DXF groups in, the segment records out.
class FirstPass {
 public:
  FirstPass(const std::string& source, DxfReader& reader, OutputBuffer& out)
      : source_(source), reader_(reader), sink_{out}, grammar_(sink_) {}

  void find_entities();
  void convert_entities();
  const SegmentRecords& records() const { return grammar_.records; }

 private:
  void next_group(const char* missing);

  const std::string& source_;
  DxfReader& reader_;
  RecordOutput sink_;
  LineGrammar<RecordOutput> grammar_;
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
    if (reader_.group_code != 0 || reader_.group_value != "SECTION") continue;
    // The group after SECTION names it; its code is not looked at.
    next_group(missing);
    if (reader_.group_value == "ENTITIES") {
      reader_.enter_entities();
      return;
    }
  }
}

void FirstPass::convert_entities() {
  do {
    next_group(grammar_.in_line()
                   ? "the file ends inside a LINE entity"
                   : "the file ends inside the ENTITIES section");
  } while (!grammar_.take(reader_));
}

// One reading of the file by the first pass: the work file's buffer, the
// lines, the group reader and the pass over them.
struct PassReading {
  PassReading(const std::string& source, std::FILE* input, bool any_version,
              std::FILE* segments)
      : source(source),
        out(segments),
        lines(input),
        reader(lines, any_version),
        pass(source, reader, out) {}

  // Runs step; an error thrown because the file could not be read is told
  // as that read failure.
  template <typename Step>
  void guarded(Step step) {
    try {
      step();
    } catch (const std::runtime_error&) {
      if (lines.failed()) throw_read_failed(source, lines.read_errno());
      throw;
    }
  }

  void flush() {
    if (!out.flush()) throw_cannot("write", THE_WORK_FILE);
  }

  const std::string& source;
  OutputBuffer out;
  LineSource lines;
  DxfReader reader;
  FirstPass pass;
};

// The threaded reading from the section's start on; true when it read
// the section to its end.
bool threaded_pass(const std::string& source, std::FILE* input,
                   bool any_version, std::FILE* segments,
                   const std::function<void()>& on_entities,
                   SegmentRecords& result) {
  PassReading reading(source, input, any_version, segments);
  reading.guarded([&] { reading.pass.find_entities(); });
  on_entities();
  const bool done = !reading.lines.skipping() &&
                    read_line_entities(reading.lines.unread(), input,
                                       any_version, reading.out, result);
  reading.flush();
  return done;
}

// The work file emptied and the DXF file read again from its start.
void start_again(const std::string& source, std::FILE* input,
                 std::FILE* segments) {
  if (std::fflush(segments) != 0 || ::ftruncate(::fileno(segments), 0) != 0 ||
      std::fseek(segments, 0, SEEK_SET) != 0) {
    throw_cannot("write", THE_WORK_FILE);
  }
  if (std::fseek(input, 0, SEEK_SET) != 0) {
    throw_cannot("read", dxf_file(source));
  }
  std::clearerr(input);
}

}  // namespace

SegmentRecords line_first_pass(const std::string& source, std::FILE* input,
                               bool any_version, std::FILE* segments,
                               const std::function<void()>& on_entities) {
  bool entities_announced = false;
  if (is_regular(input)) {
    SegmentRecords result;
    if (threaded_pass(source, input, any_version, segments, on_entities,
                      result)) {
      return result;
    }
    entities_announced = true;
    start_again(source, input, segments);
  }
  PassReading reading(source, input, any_version, segments);
  reading.guarded([&] {
    reading.pass.find_entities();
    if (!entities_announced) on_entities();
    reading.pass.convert_entities();
  });
  reading.flush();
  return reading.pass.records();
}

}  // namespace wv
