#include "platform/machine/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

#include "platform/machine/text_bytes.h"

namespace wv {
namespace {

// One open conversion for each direction, kept for the whole run: opening
// a converter costs far more than converting the short texts of a screen.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; returns the iconv result and errno state
  // through the advanced pointers. Appends the output to out.
  int convert(const char*& in, std::size_t& in_left, std::string& out) {
    char buffer[256];
    char* in_ptr = const_cast<char*>(in);
    while (true) {
      char* out_ptr = buffer;
      std::size_t out_left = sizeof buffer;
      std::size_t result = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
      in = in_ptr;
      if (result != static_cast<std::size_t>(-1)) return 0;
      if (errno != E2BIG) return errno;
    }
  }

  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

Converter& to_sjis() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& from_sjis() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

using text_bytes::is_ascii;
using text_bytes::is_sjis_trail;
using text_bytes::utf8_length;

}  // namespace

bool is_sjis_lead(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string utf8_to_sjis(const std::string& utf8) {
  // Code page 932 keeps ASCII as it is; most texts of the screen are ASCII.
  if (is_ascii(utf8)) return utf8;
  Converter& converter = to_sjis();
  std::string out;
  if (!converter.ok()) {
    for (unsigned char c : utf8) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  }
  converter.reset();
  const char* in = utf8.data();
  std::size_t left = utf8.size();
  while (left > 0) {
    if (converter.convert(in, left, out) == 0) break;
    // A character without a code (or a broken sequence): one "?" for it.
    std::size_t skip = utf8_length(static_cast<unsigned char>(*in));
    if (skip > left) skip = left;
    out += '?';
    in += skip;
    left -= skip;
    converter.reset();
  }
  return out;
}

std::string sjis_to_utf8(const std::string& sjis) {
  if (is_ascii(sjis)) return sjis;
  Converter& converter = from_sjis();
  static const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  if (!converter.ok()) {
    for (unsigned char c : sjis) {
      if (c < 0x80)
        out += static_cast<char>(c);
      else
        out += REPLACEMENT;
    }
    return out;
  }
  converter.reset();
  const char* in = sjis.data();
  std::size_t left = sjis.size();
  while (left > 0) {
    if (converter.convert(in, left, out) == 0) break;
    // A lead byte with a proper trail byte is one unknown character;
    // anything else is one bad byte.
    std::size_t skip = 1;
    if (left >= 2 && is_sjis_lead(static_cast<unsigned char>(in[0])) &&
        is_sjis_trail(static_cast<unsigned char>(in[1])))
      skip = 2;
    out += REPLACEMENT;
    in += skip;
    left -= skip;
    converter.reset();
  }
  return out;
}

int text_cells(const std::string& utf8) {
  return static_cast<int>(utf8_to_sjis(utf8).size());
}

}  // namespace wv
