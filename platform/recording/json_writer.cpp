#include "platform/recording/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/machine/text_bytes.h"

namespace wv {

void JsonWriter::number(const std::string& key, double value) {
  items_.emplace_back(key, format(value));
}

void JsonWriter::string(const std::string& key, const std::string& value) {
  items_.emplace_back(key, quote(value));
}

void JsonWriter::raw(const std::string& key, const std::string& json) {
  items_.emplace_back(key, json);
}

std::string JsonWriter::text() const {
  std::string out = "{\n";
  for (std::size_t i = 0; i < items_.size(); ++i) {
    out += "  " + quote(items_[i].first) + ": " + items_[i].second;
    out += (i + 1 < items_.size()) ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

std::string JsonWriter::format(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";
  char buf[64];
  // The values are floats: the shortest text that reads back as the same
  // float; a double is printed with all the digits it needs.
  float f = static_cast<float>(value);
  auto result = static_cast<double>(f) == value
                    ? std::to_chars(buf, buf + sizeof buf, f)
                    : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

std::string JsonWriter::quote(const std::string& s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Names on the host disk need not be UTF-8: a byte that is no part
      // of a UTF-8 character is written as the text \xHH, so the dump
      // stays valid JSON and the name recognisable.
      const std::size_t length = text_bytes::utf8_sequence(s, i);
      if (length == 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\\\x%02X", c);
        out += buf;
      } else {
        out.append(s, i, length);
        i += length - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonWriter::triples(const std::vector<float>& xs,
                                const std::vector<float>& ys,
                                const std::vector<float>& zs) {
  std::string out = "[";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i) out += ", ";
    out += '[';
    out += format(xs[i]);
    out += ", ";
    out += format(ys[i]);
    out += ", ";
    out += format(zs[i]);
    out += ']';
  }
  return out + "]";
}

}  // namespace wv
