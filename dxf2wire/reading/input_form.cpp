/*
 * Tells from a file's first bytes which form it has, and rewrites the two unusual forms as text
 * with LF line ends. detect_form rewinds the input, which copy_cr_as_lf needs; decode_binary seeks
 * past the sentinel itself. In binary input the code alone decides how many bytes its value takes,
 * so one value read at the wrong size would shift all groups after it.
 */
#include "dxf2wire/reading/input_form.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <string>

namespace wv {
namespace {

constexpr char SENTINEL[] = "AutoCAD Binary DXF\r\n\x1a";
// 18 characters, CR, LF, 0x1A and the closing 0: 22 bytes, the offset of the first group code.
constexpr std::size_t SENTINEL_SIZE = sizeof SENTINEL;  // with its 0 byte
constexpr std::size_t PROBE = 1 << 16;

enum class Value { TEXT, DOUBLE, INT16, INT32, INT64, BOOL, CHUNK };

bool in(int code, int low, int high) { return code >= low && code <= high; }

// The binary value type of a group code (the DXF reference's table).
Value value_of(int code) {
  if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) ||
      in(code, 460, 469) || in(code, 1010, 1059)) {
    return Value::DOUBLE;
  }
  if (in(code, 60, 79) || in(code, 170, 179) || in(code, 270, 289) ||
      in(code, 370, 389) || in(code, 400, 409) || in(code, 1060, 1070)) {
    return Value::INT16;
  }
  if (in(code, 90, 99) || in(code, 420, 429) || in(code, 440, 449) ||
      code == 1071) {
    return Value::INT32;
  }
  if (in(code, 160, 169) || in(code, 450, 459)) return Value::INT64;
  if (in(code, 290, 299)) return Value::BOOL;
  if (in(code, 310, 319) || code == 1004) return Value::CHUNK;
  // Codes in no range above, such as 0, 9 or 100, have a value that runs up to a zero byte.
  return Value::TEXT;
}

class Reader {
 public:
  explicit Reader(std::FILE* f) : f_(f) {}
  bool bytes(void* to, std::size_t n) { return std::fread(to, 1, n, f_) == n; }
  template <typename T>
  bool number(T& value) {
    unsigned char b[sizeof(T)];
    if (!bytes(b, sizeof b)) return false;
    std::uint64_t u = 0;
    // From the last byte down, so the first ends lowest: 2C 01 gives 0x012C, 300.
    for (std::size_t i = sizeof b; i-- > 0;) u = u << 8 | b[i];
    std::memcpy(&value, &u, sizeof value);  // little endian in the file
    return true;
  }
  bool text(std::string& s) {
    s.clear();
    for (int c; (c = std::fgetc(f_)) != 0;) {
      if (c == EOF) return false;
      s += static_cast<char>(c);
    }
    return true;
  }

 private:
  std::FILE* f_;
};

}  // namespace

bool is_regular(std::FILE* file) {
  struct stat st {};
  return ::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

InputForm detect_form(std::FILE* input) {
  std::string head(PROBE, '\0');
  // Cut to what was read, so that the zero padding of a short file takes no part in the tests
  // below.
  head.resize(std::fread(head.data(), 1, PROBE, input));
  std::rewind(input);
  if (head.size() >= SENTINEL_SIZE &&
      std::memcmp(head.data(), SENTINEL, SENTINEL_SIZE) == 0) {
    return InputForm::BINARY;
  }
  // Only the probed 65536 bytes count; a file with neither line end in them is TEXT.
  if (head.find('\n') == std::string::npos &&
      head.find('\r') != std::string::npos) {
    return InputForm::CR_ONLY;
  }
  return InputForm::TEXT;
}

bool copy_cr_as_lf(std::FILE* input, std::FILE* out) {
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, input);
    for (std::size_t i = 0; i < n; ++i) {
      // Meant for input without LF: a CR LF pair would come out as two line ends and put codes and
      // values out of step.
      if (buffer[i] == '\r') buffer[i] = '\n';
    }
    if (std::fwrite(buffer, 1, n, out) != n) return false;
    if (n < sizeof buffer) return !std::ferror(input);
  }
}

bool decode_binary(std::FILE* input, std::FILE* out) {
  if (std::fseek(input, static_cast<long>(SENTINEL_SIZE), SEEK_SET) != 0) {
    return false;
  }
  Reader in(input);
  // DXF R12 writes codes in one byte (255: a 16-bit code follows), later
  // versions in two; the first group is code 0 ("SECTION"), so a second
  // zero byte tells them apart.
  unsigned char first[2];
  if (!in.bytes(first, 2)) return false;
  // With one-byte codes the S of SECTION, 0x53, stands here instead.
  const bool wide_codes = first[1] == 0;
  std::fseek(input, static_cast<long>(SENTINEL_SIZE), SEEK_SET);
  std::string text;
  char number[64];
  for (;;) {
    int code = 0;
    if (wide_codes) {
      std::int16_t c = 0;
      // Ending where a code would start is the normal finish.
      if (!in.number(c)) return !std::ferror(input);
      code = c;
    } else {
      unsigned char c = 0;
      if (!in.bytes(&c, 1)) return !std::ferror(input);
      code = c;
      if (c == 255) {
        std::int16_t wide = 0;
        if (!in.number(wide)) break;
        code = wide;
      }
    }
    bool ok = true;
    switch (value_of(code)) {
      case Value::DOUBLE: {
        double d = 0;
        ok = in.number(d);
        // 17 significant digits bring back the same double when read: 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(number, sizeof number, "%.17g", d);
        text = number;
        break;
      }
      case Value::INT16: {
        std::int16_t v = 0;
        ok = in.number(v);
        text = std::to_string(v);
        break;
      }
      case Value::INT32: {
        std::int32_t v = 0;
        ok = in.number(v);
        text = std::to_string(v);
        break;
      }
      case Value::INT64: {
        std::int64_t v = 0;
        ok = in.number(v);
        text = std::to_string(v);
        break;
      }
      case Value::BOOL: {
        unsigned char v = 0;
        ok = in.bytes(&v, 1);
        text = std::to_string(v);
        break;
      }
      case Value::CHUNK: {
        unsigned char length = 0;
        unsigned char data[256];
        // The length is at most 255, so data holds it; 0 gives an empty value line.
        ok = in.bytes(&length, 1) && in.bytes(data, length);
        text.clear();
        for (unsigned i = 0; ok && i < length; ++i) {
          std::snprintf(number, sizeof number, "%02X", data[i]);
          text += number;
        }
        break;
      }
      case Value::TEXT:
        ok = in.text(text);
        // A line end inside a text would split the group.
        for (char& c : text) {
          if (c == '\r' || c == '\n') c = ' ';
        }
        break;
    }
    // Leaves the loop, so a half-read group is not written.
    if (!ok) break;
    if (std::fprintf(out, "%d\n%s\n", code, text.c_str()) < 0) return false;
  }
  // At a plain end of file, errno 0 tells the caller that the data ran out rather than that
  // reading failed.
  if (!std::ferror(input)) errno = 0;
  return false;
}

}  // namespace wv
