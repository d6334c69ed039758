/*
 * Builds the tagged parameters that statements bind, with text and blob sharing one field and told
 * apart by kind, and turns column texts back into values.
 */
#include <charconv>

#include "classroom/sql_db.h"

namespace wv::cls {

SqlParam sql_text(std::string s) {
  SqlParam p;
  p.kind = SqlParam::Kind::text;
  p.value = std::move(s);
  return p;
}
SqlParam sql_int(std::int64_t v) {
  SqlParam p;
  p.kind = SqlParam::Kind::integer;
  p.integer = v;
  return p;
}
SqlParam sql_real(double v) {
  SqlParam p;
  p.kind = SqlParam::Kind::real;
  p.real = v;
  return p;
}
SqlParam sql_blob(std::string bytes) {
  SqlParam p;
  p.kind = SqlParam::Kind::blob;
  p.value = std::move(bytes);
  return p;
}
SqlParam sql_null() { return SqlParam{}; }

std::int64_t as_int(const std::optional<std::string>& v) {
  if (!v) return 0;
  std::int64_t out = 0;
  // Parsing stops at the first character that does not fit, so "12x" reads as 12; a text with no
  // number, or one out of range, leaves 0.
  std::from_chars(v->data(), v->data() + v->size(), out);
  return out;
}
double as_real(const std::optional<std::string>& v) {
  if (!v) return 0;
  double out = 0;
  std::from_chars(v->data(), v->data() + v->size(), out);
  return out;
}
std::string as_text(const std::optional<std::string>& v) {
  return v ? *v : std::string();
}

}  // namespace wv::cls
