// The record follows the rule of append_at_zone (a number starts at the
// next zone of 14 columns; one that runs into a zone pushes the next
// number to the zone after it), written out on character buffers because
// it runs for every segment of possibly millions.
#include "dxf2wire/lines/segment_text.h"

#include <cstring>

#include "platform/machine/number_form.h"

namespace wv {
namespace {

constexpr int RECORD_NUMBERS = 6;
constexpr std::size_t PRINT_ZONE = 14;

static_assert(RECORD_NUMBERS * (PRINT_ZONE + 2 + NUMBER_FORM_MAX) + 32 <=
              SEGMENT_TEXT_MAX);

char* put(char* out, const char* text, std::size_t length) {
  std::memcpy(out, text, length);
  return out + length;
}

}  // namespace

void format_segments(const float* values, std::size_t count, char* records,
                     std::size_t& records_size, char* echo,
                     std::size_t& echo_size) {
  static constexpr const char* SEPARATORS[RECORD_NUMBERS] = {",", ",", ") to (",
                                                             ",", ",", ")\n"};
  static constexpr std::size_t SEPARATOR_LENGTHS[RECORD_NUMBERS] = {1, 1, 6,
                                                                    1, 1, 2};
  char* r = records;
  char* e = echo;
  for (std::size_t s = 0; s < count; ++s, values += RECORD_NUMBERS) {
    char forms[RECORD_NUMBERS][NUMBER_FORM_MAX];
    int lengths[RECORD_NUMBERS];
    for (int i = 0; i < RECORD_NUMBERS; ++i) {
      lengths[i] = format_number_to(values[i], forms[i]);
    }
    char* const line = r;
    for (int i = 0; i < RECORD_NUMBERS; ++i) {
      const std::size_t column = static_cast<std::size_t>(r - line);
      const std::size_t zone =
          (column + PRINT_ZONE - 1) / PRINT_ZONE * PRINT_ZONE;
      std::memset(r, ' ', 16);
      r += zone - column;
      std::memcpy(r, forms[i], NUMBER_FORM_MAX);
      r += lengths[i];
    }
    r = put(r, "\r\n", 2);
    e = put(e, "Line from(", 10);
    for (int i = 0; i < RECORD_NUMBERS; ++i) {
      std::memcpy(e, forms[i], NUMBER_FORM_MAX);
      e += lengths[i];
      e = put(e, SEPARATORS[i], SEPARATOR_LENGTHS[i]);
    }
  }
  records_size = static_cast<std::size_t>(r - records);
  echo_size = static_cast<std::size_t>(e - echo);
}

}  // namespace wv
