// The rules for the names and codes of the class server.
#pragma once

#include <optional>
#include <string>

namespace wv::cls {

constexpr int MAX_NAME_CHARS = 40;
constexpr int CLASS_CODE_LENGTH = 6;
constexpr int PIN_DIGITS = 4;
// Letters and digits that are not mistaken for one another (no 0/O, 1/I/L,
// 5/S, 8/B, 2/Z).
constexpr const char* CLASS_CODE_ALPHABET = "ACDEFGHJKMNPQRTUVWXY34679";

// A name of a class, student or task: valid UTF-8 of 1 to 40 characters,
// no control characters (C0, DEL, C1), not only blanks.
bool is_valid_name(const std::string& name);
// The code as typed at the join (any case, blanks around it) in its
// stored form, or nothing when it cannot be a class code.
std::optional<std::string> normalise_class_code(const std::string& typed);
// A fresh random class code.
std::string new_class_code();
bool is_valid_pin(const std::string& pin);
// A report's id, made by the client: 1 to 100 printable ASCII characters,
// no blank.
bool is_valid_report_id(const std::string& id);
// A name as one component of a path in a zip: never empty, ".", "..",
// with no slash, backslash, colon or other character that a file system
// treats specially; UTF-8 letters stay as they are.
std::string safe_path_component(const std::string& name);

}  // namespace wv::cls
