// The two passes of the converter. The segments wait in a binary work file
// (six floats each; a float read back is the float written, so the second
// pass formats exactly what a text work file would hold), which keeps
// memory constant; the model file is written to a second work file and
// moved over the destination only when it is complete.
#include "dxf2wire/converter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "dxf2wire/lines/line_first_pass.h"
#include "dxf2wire/lines/segment_pipeline.h"
#include "dxf2wire/lines/work_file.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/file_message.h"
#include "dxf2wire/reading/input_form.h"
#include "dxf2wire/reading/line_source.h"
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
  constexpr std::string_view NOT_REGULAR = "not a regular file";
  struct stat source_st {
  }, target_st{};
  if (::stat(dest.c_str(), &target_st) != 0) {
    if (errno == ELOOP) throw_cannot("write", moku_file(dest));
  } else if (!S_ISREG(target_st.st_mode)) {
    throw_cannot("write", moku_file(dest), NOT_REGULAR);
  }
  if (::stat(target.c_str(), &target_st) != 0) return 0;
  if (!S_ISREG(target_st.st_mode)) {
    throw_cannot("write", moku_file(dest), NOT_REGULAR);
  }
  if (::fstat(::fileno(input), &source_st) == 0 &&
      source_st.st_dev == target_st.st_dev &&
      source_st.st_ino == target_st.st_ino) {
    throw std::runtime_error("dxf2wire: " + dest +
                             " is the DXF file itself; give another MOKU "
                             "file name");
  }
  if (::access(target.c_str(), W_OK) != 0) {
    throw_cannot("write", moku_file(dest));
  }
  return target_st.st_mode & 07777;
}

// The console's output handed on; a console that cannot take it (a closed
// pipe, a full disk) ends the conversion with a message that names it.
void flush_console(std::FILE* console) {
  if (std::fflush(console) != 0 || std::ferror(console)) {
    throw_cannot("write", TO_THE_CONSOLE);
  }
}

void print_line(std::FILE* console, const std::string& text) {
  std::fputs(text.c_str(), console);
  std::fputc('\n', console);
}

// A line of progress, handed on at once.
void announce(std::FILE* console, const std::string& text) {
  print_line(console, text);
  flush_console(console);
}

// Write text to a model or work file, as a runtime_error on failure.
void write_text(std::FILE* file, const std::string& text,
                const std::string& name) {
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    throw_cannot("write", name);
  }
}

// The file opened again for reading, in place of what input held.
void reopen(FilePointer& input, const WorkFile& file) {
  input.reset(std::fopen(file.path().c_str(), "rb"));
  if (!input) throw_cannot("read", THE_WORK_FILE);
}

// A DXF file read from a pipe or a terminal is copied to a work file
// first: the conversion looks at its first bytes and may read it twice.
void spool(std::FILE* input, WorkFile& copy, const std::string& source) {
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, input);
    if (n > 0 && std::fwrite(buffer, 1, n, copy.file()) != n) {
      throw_cannot("write", THE_WORK_FILE);
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(input)) throw_cannot("read", dxf_file(source));
  if (!copy.close()) throw_cannot("write", THE_WORK_FILE);
}

// CR-only text and binary DXF rewritten as LF text into copy.
void rewrite_as_text(std::FILE* input, InputForm form, WorkFile& copy,
                     const std::string& source) {
  errno = 0;
  const bool copied = form == InputForm::BINARY
                          ? decode_binary(input, copy.file())
                          : copy_cr_as_lf(input, copy.file());
  if (!copied) {
    if (errno == 0) {
      throw std::runtime_error(source +
                               ": the binary DXF file ends inside a group");
    }
    throw_cannot("read", dxf_file(source));
  }
  if (!copy.close()) throw_cannot("write", THE_WORK_FILE);
}

// The DXF file as LF text in a regular file the passes can read twice:
// input itself, or the work files kept in spooled and rewritten.
void make_readable(FilePointer& input, const std::string& source,
                   const std::string& directory, bool any_version,
                   std::unique_ptr<WorkFile>& spooled,
                   std::unique_ptr<WorkFile>& rewritten) {
  if (!is_regular(input.get())) {
    spooled = std::make_unique<WorkFile>(directory);
    spool(input.get(), *spooled, source);
    reopen(input, *spooled);
  }
  const InputForm form = detect_form(input.get());
  if (form == InputForm::BINARY && !any_version) {
    throw std::runtime_error(source +
                             ": a binary DXF file (dxf2wire --any-version or "
                             "--all-entities reads it)");
  }
  if (form != InputForm::TEXT) {
    rewritten = std::make_unique<WorkFile>(directory);
    rewrite_as_text(input.get(), form, *rewritten, source);
    reopen(input, *rewritten);
  }
}

// The first pass of --all-entities.
SegmentRecords all_entities_first_pass(
    const std::string& source, std::FILE* input, const ConvertOptions& options,
    const std::string& directory, std::FILE* segments, ConversionReport& report,
    std::FILE* console) {
  LineSource lines(input);
  TextGroupSource groups(lines);
  try {
    return all_entities_pass(groups, options.placement, directory, segments,
                             report,
                             [&] { announce(console, "* ENTITIES section"); });
  } catch (const DxfError&) {
    if (lines.failed()) throw_read_failed(source, lines.read_errno());
    throw;
  } catch (const std::runtime_error& e) {
    if (lines.failed()) throw_read_failed(source, lines.read_errno());
    throw std::runtime_error(source + ": " + e.what());
  }
}

// The model file from the segments open for reading: the header (the largest
// coordinate three times and the count), the records (each echoed on the
// console unless quiet), the banner.
void write_model(WorkFile& segments, const SegmentRecords& records,
                 WorkFile& model, const std::string& model_name, bool quiet,
                 std::FILE* console) {
  std::string line;
  for (int i = 0; i < 3; ++i) {
    append_at_zone(line, format_number(records.max_coord));
  }
  // The count is kept as an integer, which stays exact past 2^24; the
  // header shows it in the number form like every other number.
  append_at_zone(line, format_number(static_cast<float>(records.count)));
  write_text(model.file(), line + "\r\n", model_name);
  std::string label = "max = ";
  append_at_zone(label, format_number(records.max_coord));
  announce(console, label);
  if (!write_segments(segments.file(), records.count, model.file(),
                      quiet ? nullptr : console)) {
    if (!quiet && std::ferror(console)) throw_cannot("write", TO_THE_CONSOLE);
    throw_cannot("write", model_name);
  }
  write_text(model.file(), std::string(BANNER_TEXT) + "\r\n", model_name);
  if (!model.close()) throw_cannot("write", model_name);
}

}  // namespace

void convert_dxf(const std::string& source, const std::string& dest,
                 const ConvertOptions& options, std::FILE* console) {
  if (dest.empty()) throw std::runtime_error("dxf2wire: no MOKU file name");
  FilePointer input(std::fopen(source.c_str(), "rb"));
  if (!input) throw_cannot("open", dxf_file(source));
  const std::string target = destination_target(dest);
  const mode_t kept_mode = refuse_unsafe_destination(input.get(), target, dest);
  const std::string directory = directory_of(target);
  WorkFile::remove_stale(directory);
  std::unique_ptr<WorkFile> spooled, rewritten;
  make_readable(input, source, directory, options.any_version, spooled,
                rewritten);
  WorkFile segments(directory);
  announce(console, "* Now converting...");

  // First pass. Its buffers go before the second pass takes its own.
  ConversionReport own_report;
  ConversionReport& report = options.report ? *options.report : own_report;
  const SegmentRecords records =
      options.all_entities
          ? all_entities_first_pass(source, input.get(), options, directory,
                                    segments.file(), report, console)
          : line_first_pass(source, input.get(), options.any_version,
                            segments.file(),
                            [&] { announce(console, "* ENTITIES section"); });
  if (!segments.close()) throw_cannot("write", THE_WORK_FILE);
  input.reset();

  // Second pass.
  announce(console, "* Converting complete! Please wait...");
  if (!segments.reopen_for_reading()) throw_cannot("read", THE_WORK_FILE);
  WorkFile model(directory);
  const std::string model_name = moku_file(dest);
  write_model(segments, records, model, model_name, options.quiet, console);
  // The console has taken everything but the last line before the model
  // replaces the destination.
  if (options.all_entities) {
    const std::string text = report.text();
    std::fwrite(text.data(), 1, text.size(), console);
  }
  flush_console(console);
  if ((kept_mode != 0 && !model.set_mode(kept_mode)) ||
      !model.publish(target)) {
    throw_cannot("write", model_name);
  }
  announce(console, "* Finish !!!");
}

}  // namespace wv
