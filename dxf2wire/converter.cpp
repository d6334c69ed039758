// The two passes of the converter. The segments wait in a binary work file
// (six floats each; a float read back is the float written, so the second
// pass formats exactly what a text work file would hold), which keeps
// memory constant; the model file is written to a second work file and
// moved over the destination only when it is complete.
#include "dxf2wire/converter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "dxf2wire/dxf_reader.h"
#include "dxf2wire/input_form.h"
#include "dxf2wire/line_entities_pass.h"
#include "dxf2wire/line_source.h"
#include "dxf2wire/output_buffer.h"
#include "dxf2wire/segment_pipeline.h"
#include "dxf2wire/work_file.h"
#include "model/model_file.h"
#include "platform/machine/number_form.h"

namespace wv {
namespace {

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

// The file the model is written to: a destination that is a symbolic link
// is written through to its target, as cp does.
std::string destination_target(const std::string& dest) {
  namespace fs = std::filesystem;
  fs::path path = dest;
  std::error_code ec;
  // A chain of links is followed to its end (a loop ends the search; the
  // rename then fails with a readable message).
  for (int depth = 0; depth < 40 && fs::is_symlink(path, ec); ++depth) {
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path.string();
}

// The model never replaces the drawing it is made from (another spelling
// of its path, a hard link or a symbolic link to it included), a
// write-protected destination stays as it is, and a destination that is
// not a regular file (a device, a FIFO, a directory, a loop of links) is
// refused, as cp's users expect. The mode of a file replaced is returned
// (0 for a new file), so the model keeps it.
mode_t refuse_unsafe_destination(std::FILE* input, const std::string& target,
                                 const std::string& dest) {
  struct stat source_st {
  }, target_st{};
  if (::stat(dest.c_str(), &target_st) != 0) {
    if (errno == ELOOP) {
      throw std::runtime_error("Cannot write MOKU file " + dest + ": " +
                               system_reason());
    }
  } else if (!S_ISREG(target_st.st_mode)) {
    throw std::runtime_error("Cannot write MOKU file " + dest +
                             ": not a regular file");
  }
  if (::stat(target.c_str(), &target_st) != 0) return 0;
  if (!S_ISREG(target_st.st_mode)) {
    throw std::runtime_error("Cannot write MOKU file " + dest +
                             ": not a regular file");
  }
  if (::fstat(::fileno(input), &source_st) == 0 &&
      source_st.st_dev == target_st.st_dev &&
      source_st.st_ino == target_st.st_ino) {
    throw std::runtime_error("dxf2wire: " + dest +
                             " is the DXF file itself; give another MOKU "
                             "file name");
  }
  if (::access(target.c_str(), W_OK) != 0) {
    throw std::runtime_error("Cannot write MOKU file " + dest + ": " +
                             system_reason());
  }
  return target_st.st_mode & 07777;
}

// The console's output handed on; a console that cannot take it (a closed
// pipe, a full disk) ends the conversion with a message that names it.
void flush_console(std::FILE* console) {
  if (std::fflush(console) != 0 || std::ferror(console)) {
    throw std::runtime_error("Cannot write to the console: " + system_reason());
  }
}

// A DXF file read from a pipe or a terminal is copied to a work file
// first: the conversion looks at its first bytes and may read it twice.
void spool(std::FILE* input, WorkFile& copy, const std::string& source) {
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, input);
    if (n > 0 && std::fwrite(buffer, 1, n, copy.file()) != n) {
      throw std::runtime_error("Cannot write the work file: " +
                               system_reason());
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(input)) {
    throw std::runtime_error("Cannot read DXF file " + source + ": " +
                             system_reason());
  }
  if (!copy.close()) {
    throw std::runtime_error("Cannot write the work file: " + system_reason());
  }
}

[[noreturn]] void throw_read_error(const std::string& source,
                                   const LineSource& lines) {
  errno = lines.read_errno();
  throw std::runtime_error("Cannot read DXF file " + source + ": " +
                           system_reason());
}

void print_line(std::FILE* console, const std::string& text) {
  std::fputs(text.c_str(), console);
  std::fputc('\n', console);
}

// First pass: the DXF groups in, the segment records out.
class FirstPass {
 public:
  FirstPass(const std::string& source, DxfReader& reader, OutputBuffer& out)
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
  OutputBuffer& out_;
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
    if (reader_.group_value == "ENTITIES") {
      reader_.enter_entities();
      return;
    }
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
  out_.append({reinterpret_cast<const char*>(record), sizeof record});
  ++line_count;
}

[[noreturn]] void work_file_failed() {
  throw std::runtime_error("Cannot write the work file: " + system_reason());
}

bool is_regular(std::FILE* file) {
  struct stat st {};
  return ::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

// The first pass of the LINE converter. The ENTITIES section of a regular
// file is read on several threads; when that reading gives up (a fault in
// the file, or a form it leaves to the sequential reader), the records
// written so far are dropped and the sequential reader reads the file
// again from its start, for the same records or the same message.
LineRecords line_first_pass(const std::string& source, std::FILE* input,
                            bool any_version, std::FILE* segments,
                            const std::function<void()>& on_entities) {
  bool entities_announced = false;
  if (is_regular(input)) {
    LineRecords result;
    bool done = false;
    {
      OutputBuffer out(segments);
      LineSource lines(input);
      DxfReader reader(lines, any_version);
      FirstPass pass(source, reader, out);
      try {
        pass.find_entities();
      } catch (const std::runtime_error&) {
        if (lines.failed()) throw_read_error(source, lines);
        throw;
      }
      on_entities();
      entities_announced = true;
      done = !lines.skipping() && read_line_entities(lines.unread(), input,
                                                     any_version, out, result);
      if (!out.flush()) work_file_failed();
    }
    if (done) return result;
    if (std::fflush(segments) != 0 || ::ftruncate(::fileno(segments), 0) != 0 ||
        std::fseek(segments, 0, SEEK_SET) != 0) {
      work_file_failed();
    }
    if (std::fseek(input, 0, SEEK_SET) != 0) {
      throw std::runtime_error("Cannot read DXF file " + source + ": " +
                               system_reason());
    }
    std::clearerr(input);
  }
  OutputBuffer out(segments);
  LineSource lines(input);
  DxfReader reader(lines, any_version);
  FirstPass pass(source, reader, out);
  try {
    pass.find_entities();
    if (!entities_announced) on_entities();
    pass.convert_entities();
  } catch (const std::runtime_error&) {
    if (lines.failed()) throw_read_error(source, lines);
    throw;
  }
  if (!out.flush()) work_file_failed();
  return {pass.line_count, pass.max_coord};
}

// Write text to a model or work file, as a runtime_error on failure.
void write_text(std::FILE* file, const std::string& text,
                const std::string& name) {
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    throw std::runtime_error("Cannot write " + name + ": " + system_reason());
  }
}

}  // namespace

void convert_dxf(const std::string& source, const std::string& dest,
                 const ConvertOptions& options, std::FILE* console) {
  if (dest.empty()) throw std::runtime_error("dxf2wire: no MOKU file name");
  FilePointer input(std::fopen(source.c_str(), "rb"));
  if (!input) {
    throw std::runtime_error("Cannot open DXF file " + source + ": " +
                             system_reason());
  }
  const std::string target = destination_target(dest);
  const mode_t kept_mode = refuse_unsafe_destination(input.get(), target, dest);
  const std::string directory = directory_of(target);
  WorkFile::remove_stale(directory);
  std::unique_ptr<WorkFile> spooled;
  if (!is_regular(input.get())) {
    spooled = std::make_unique<WorkFile>(directory);
    spool(input.get(), *spooled, source);
    input.reset(std::fopen(spooled->path().c_str(), "rb"));
    if (!input) {
      throw std::runtime_error("Cannot read the work file: " + system_reason());
    }
  }
  // CR-only text and binary DXF are read from an LF text copy.
  std::unique_ptr<WorkFile> rewritten;
  const InputForm form = detect_form(input.get());
  if (form == InputForm::BINARY && !options.any_version) {
    throw std::runtime_error(source +
                             ": a binary DXF file (dxf2wire --any-version or "
                             "--all-entities reads it)");
  }
  if (form != InputForm::TEXT) {
    rewritten = std::make_unique<WorkFile>(directory);
    errno = 0;
    const bool copied = form == InputForm::BINARY
                            ? decode_binary(input.get(), rewritten->file())
                            : copy_cr_as_lf(input.get(), rewritten->file());
    if (!copied) {
      if (errno == 0) {
        throw std::runtime_error(source +
                                 ": the binary DXF file ends inside a group");
      }
      throw std::runtime_error("Cannot read DXF file " + source + ": " +
                               system_reason());
    }
    if (!rewritten->close()) {
      throw std::runtime_error("Cannot write the work file: " +
                               system_reason());
    }
    input.reset(std::fopen(rewritten->path().c_str(), "rb"));
    if (!input) {
      throw std::runtime_error("Cannot read the work file: " + system_reason());
    }
  }
  WorkFile segments(directory);
  print_line(console, "* Now converting...");
  flush_console(console);

  // First pass. Its buffers go before the second pass takes its own.
  std::uint64_t line_count = 0;
  float max_coord = 0;
  ConversionReport own_report;
  ConversionReport& report = options.report ? *options.report : own_report;
  if (options.all_entities) {
    LineSource lines(input.get());
    TextGroupSource groups(lines);
    PassResult result;
    try {
      result = all_entities_pass(groups, options.placement, directory,
                                 segments.file(), report, [&] {
                                   print_line(console, "* ENTITIES section");
                                   flush_console(console);
                                 });
    } catch (const DxfError&) {
      if (lines.failed()) throw_read_error(source, lines);
      throw;
    } catch (const std::runtime_error& e) {
      if (lines.failed()) throw_read_error(source, lines);
      throw std::runtime_error(source + ": " + e.what());
    }
    if (!segments.close()) {
      throw std::runtime_error("Cannot write the work file: " +
                               system_reason());
    }
    line_count = result.count;
    max_coord = result.max_coord;
  } else {
    const LineRecords result = line_first_pass(
        source, input.get(), options.any_version, segments.file(), [&] {
          print_line(console, "* ENTITIES section");
          flush_console(console);
        });
    if (!segments.close()) {
      throw std::runtime_error("Cannot write the work file: " +
                               system_reason());
    }
    line_count = result.count;
    max_coord = result.max_coord;
  }
  input.reset();

  // Second pass.
  print_line(console, "* Converting complete! Please wait...");
  flush_console(console);
  if (!segments.reopen_for_reading()) {
    throw std::runtime_error("Cannot read the work file: " + system_reason());
  }
  WorkFile model(directory);
  const std::string model_name = "MOKU file " + dest;
  std::string line;
  for (int i = 0; i < 3; ++i) append_at_zone(line, format_number(max_coord));
  // The count is kept as an integer, which stays exact past 2^24; the
  // header shows it in the number form like every other number.
  append_at_zone(line, format_number(static_cast<float>(line_count)));
  write_text(model.file(), line + "\r\n", model_name);
  std::string label = "max = ";
  append_at_zone(label, format_number(max_coord));
  print_line(console, label);
  flush_console(console);
  if (!write_segments(segments.file(), line_count, model.file(),
                      options.quiet ? nullptr : console)) {
    if (!options.quiet && std::ferror(console)) {
      throw std::runtime_error("Cannot write to the console: " +
                               system_reason());
    }
    throw std::runtime_error("Cannot write " + model_name + ": " +
                             system_reason());
  }
  write_text(model.file(), std::string(BANNER_TEXT) + "\r\n", model_name);
  if (!model.close()) {
    throw std::runtime_error("Cannot write " + model_name + ": " +
                             system_reason());
  }
  // The console has taken everything but the last line before the model
  // replaces the destination.
  if (options.all_entities) {
    const std::string text = report.text();
    std::fwrite(text.data(), 1, text.size(), console);
  }
  flush_console(console);
  if ((kept_mode != 0 && !model.set_mode(kept_mode)) ||
      !model.publish(target)) {
    throw std::runtime_error("Cannot write " + model_name + ": " +
                             system_reason());
  }
  print_line(console, "* Finish !!!");
  flush_console(console);
}

}  // namespace wv
