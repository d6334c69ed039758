// Checks the page's glyph and code page tables against the desktop code:
// built once with platform/machine/font.cpp and platform/machine/sjis.cpp and
// once with platform/machine/font_table.cpp and page/sjis_table.cpp, it prints
// a hash of the results for each block of inputs. The build compares the two
// outputs; a differing line names the block to look at.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "page/gen/utf8_of.h"
#include "platform/machine/font.h"
#include "platform/machine/sjis.h"

namespace {

class Hash {
 public:
  void add(const std::string& s) {
    for (unsigned char c : s) byte(c);
    byte(0xFF);  // ends the item, so "ab" "c" differs from "a" "bc"
  }
  void add_number(unsigned n) {
    for (int i = 0; i < 4; ++i) byte((n >> (8 * i)) & 0xFF);
  }
  std::uint64_t value() const { return h_; }

 private:
  void byte(unsigned char c) {
    h_ ^= c;
    h_ *= 1099511628211ull;
  }
  std::uint64_t h_ = 14695981039346656037ull;
};

void report(const char* section, unsigned block, const Hash& hash) {
  std::printf("%s %u %016llx\n", section, block,
              static_cast<unsigned long long>(hash.value()));
}

// Both directions of one input.
void convert_both(Hash& hash, const std::string& bytes) {
  hash.add(wv::sjis_to_utf8(bytes));
  hash.add(wv::utf8_to_sjis(bytes));
  hash.add_number(static_cast<unsigned>(wv::text_cells(bytes)));
}

}  // namespace

int main() {
  // Every glyph.
  for (unsigned block = 0; block < 16; ++block) {
    Hash hash;
    for (unsigned code = block << 12; code < (block + 1) << 12; ++code) {
      const wv::Glyph& g = wv::glyph_for(static_cast<std::uint16_t>(code));
      hash.add_number(static_cast<unsigned>(g.width));
      for (std::uint16_t row : g.rows) hash.add_number(row);
    }
    report("glyph", block, hash);
  }
  // Every byte pair alone and followed by an ASCII letter, a trail byte
  // and a lead byte.
  for (unsigned block = 0; block < 256; ++block) {
    Hash hash;
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair{char(block), char(second)};
      convert_both(hash, pair);
      convert_both(hash, pair + "A");
      convert_both(hash, pair + "\x9F");
      convert_both(hash, pair + "\x82");
      convert_both(hash, std::string(1, char(second)));
    }
    report("bytes", block, hash);
  }
  // Every code point as UTF-8, alone and inside a text.
  for (unsigned block = 0; block < 0x110; ++block) {
    Hash hash;
    for (char32_t c = block << 12; c < (block + 1) << 12; ++c) {
      const std::string s = utf8_of(c);
      convert_both(hash, s);
      convert_both(hash, "x" + s + "\xE3\x81\x82");
    }
    report("utf8", block, hash);
  }
  // Broken UTF-8: three- and four-byte leads with every second byte.
  for (unsigned lead = 0xE0; lead <= 0xFF; ++lead) {
    Hash hash;
    static const char TAILS[] = {'\x41', '\x80', '\xBF', '\xC0', '\x9F'};
    for (unsigned second = 0; second < 256; ++second) {
      for (char t : TAILS) {
        const std::string s{char(lead), char(second), t};
        convert_both(hash, s);
        convert_both(hash, s + t);
        convert_both(hash, "\xE3" + s);
      }
    }
    report("broken", lead, hash);
  }
  // Random texts over an alphabet of interesting bytes.
  std::mt19937 random(932);
  static const unsigned char ALPHABET[] = {
      0x00, 0x20, 0x41, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x9F, 0xA0,
      0xA1, 0xB1, 0xC2, 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xFC,
      0xFD, 0xFF, 0x40, 0xBF, 0x9E, 0xA5, 0x83, 0x8F, 0x90, 0xEE};
  for (unsigned block = 0; block < 64; ++block) {
    Hash hash;
    for (int n = 0; n < 4096; ++n) {
      std::string s;
      const int length = 1 + static_cast<int>(random() % 7);
      for (int k = 0; k < length; ++k)
        s += static_cast<char>(ALPHABET[random() % sizeof ALPHABET]);
      convert_both(hash, s);
    }
    report("random", block, hash);
  }
  return 0;
}
