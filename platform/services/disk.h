// The disk: the current directory with MS-DOS semantics. Names are matched
// without regard to case, a model file is a name without an extension, host
// errors become the program's error numbers (RunError), and the key script
// can take the disk out, write-protect it or fill it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace wv {

// One entry of a directory search.
struct DirEntry {
  std::string name;            // as the host stores it (UTF-8)
  std::uint8_t attribute = 0;  // 0x10 directory, 0x20 archive (normal file)
};

constexpr std::uint8_t ATTR_DIRECTORY = 0x10;

// Two names are the same file name on the disk: equal but for the case of
// the letters a-z.
bool same_name(const std::string& a, const std::string& b);

// Whether a name is that of a save's temporary file (".wvsave-" and six
// letters or digits, the prefix in any case).
bool is_save_temporary(const std::string& name);

class Disk {
 public:
  explicit Disk(std::string directory = ".");
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // Open a text file for reading; error 53 when it does not exist, 75
  // when it is no regular file (a directory, a FIFO, a device: opening
  // never waits).
  void open_read(const std::string& name);
  // Create a file for writing, replacing a file of that name (any case);
  // error 75 when that name is no regular file.
  void open_write(const std::string& name);
  // Memory as the file (a model received over the network or sent there):
  // the bytes read as a file of the directory holding them would be, and
  // what is written is kept; written_bytes() holds it once closed.
  void open_read_bytes(std::string bytes);
  void open_write_memory();
  const std::string& written_bytes() const { return written_; }
  // Next number of the file being read: numbers are separated by blanks,
  // commas and line ends. False (and the item consumed) at the end of the
  // file or when the next item is not a number. An item longer than any
  // number text (64 bytes), or a run of a megabyte of separators, is
  // garbage: it and everything after it is no data (false from here on,
  // at_end true), so a file of one endless token is not read to its end.
  bool read_number(float& value);
  // The rest of the current line, without its line end; at most 255 bytes
  // at a time (the rest of a longer line comes with the next call).
  std::string read_line();
  // Write s and CR LF.
  void write_line(const std::string& s);
  // Write the bytes as they are (binary files such as a drawing's PDF).
  void write_bytes(const std::string& bytes);
  // True when nothing but separators is left in the file being read.
  bool at_end();
  // Close the open file (a no-op when none is open); write errors surface.
  void close_file();
  // Drop the open file without reporting errors (used while unwinding).
  void abandon_file();
  // Remove a file; error 53 when it does not exist.
  void delete_file(const std::string& name);
  // Directory search: entries whose name matches the pattern ("*." = names
  // without an extension, "*" and "?" as wildcards, any case). Attribute
  // mask 0x16 also finds directories. Returns 0, or 2 (file not found) /
  // 18 (no more files) with no entry.
  int find_first(const std::string& pattern, std::uint8_t attributes,
                 DirEntry& entry);
  int find_next(DirEntry& entry);

  // For the save: write to a fresh temporary file in the directory; then
  // move it to name only if no file of that name (any case) exists. The
  // temporary file is removed in every case. False when the name exists.
  // Temporary files are never listed, opened or deleted by name.
  std::string open_write_temporary();
  bool publish_no_replace(const std::string& temporary,
                          const std::string& name);
  void remove_quietly(const std::string& host_name);
  // Remove the temporary files that saves cut off by a crash left behind
  // (those no running save holds). Quiet; returns how many went. Nothing
  // is removed while the disk is out or write-protected.
  int remove_stale_temporaries();

  // Faults set by the key script: no disk (71), write-protected (70),
  // full (61 on the first byte written).
  void set_out(bool out) { out_ = out; }
  void set_protected(bool p) { protected_ = p; }
  void set_full(bool full) { full_ = full; }

  // Called after every change of the directory: a file created, written
  // and closed, published or removed. The page backend writes the
  // directory back to the browser's storage then.
  void set_change_listener(std::function<void()> listener) {
    listener_ = std::move(listener);
  }

  // The host name of an existing entry matching name without regard to
  // case (exact spelling preferred), or "" when there is none.
  std::string host_name_of(const std::string& name) const;
  const std::string& directory() const { return directory_; }

 private:
  void check_ready() const;
  // Skips separators of the file being read; EOF (and garbage_ set) after
  // too long a run of them.
  int skip_separators();
  void check_writable() const;
  std::string host_path(const std::string& host_name) const;
  std::FILE* open_regular(const std::string& path, int flags,
                          const char* mode) const;
  [[noreturn]] void fail_errno(int err) const;
  void changed() const {
    if (listener_) listener_();
  }

  void release_temporary();

  void release_memory();

  std::string directory_;
  std::FILE* file_ = nullptr;
  // The memory of open_read_bytes and open_write_memory.
  std::string memory_in_;
  char* memory_out_ = nullptr;
  std::size_t memory_out_size_ = 0;
  std::string written_;
  bool writing_ = false;
  bool garbage_ = false;         // the rest of the file being read is no data
  bool temporary_open_ = false;  // file_ is the save's temporary file
  int temporary_lock_ = -1;      // holds the temporary file's lock
  std::vector<DirEntry> search_;
  std::size_t search_pos_ = 0;
  bool out_ = false;
  bool protected_ = false;
  bool full_ = false;
  std::function<void()> listener_;
};

}  // namespace wv
