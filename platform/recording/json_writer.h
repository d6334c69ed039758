// A minimal writer for the state dump: one flat JSON object whose values
// are numbers (floats written so they read back exactly), strings and
// prepared arrays.
#pragma once

#include <string>
#include <vector>

namespace wv {

class JsonWriter {
 public:
  void number(const std::string& key, double value);
  void string(const std::string& key, const std::string& value);
  // A prepared JSON value (array or object text).
  void raw(const std::string& key, const std::string& json);
  std::string text() const;

  // Helpers for prepared values.
  static std::string format(double value);  // shortest exact text
  static std::string quote(const std::string& s);
  static std::string triples(const std::vector<float>& xs,
                             const std::vector<float>& ys,
                             const std::vector<float>& zs);

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

}  // namespace wv
