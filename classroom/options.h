// The command line of wireview-class.
#pragma once

#include <optional>
#include <string>

namespace wv::cls {

constexpr int DEFAULT_PORT = 8080;

struct Options {
  std::string data = "wireview-class";  // the SQLite folder
  std::string database;                 // postgresql://… instead of SQLite
  std::string site;                     // the students' page
  std::string host = "0.0.0.0";
  int port = DEFAULT_PORT;  // 0: a free port, printed at start
  bool set_password = false;
  std::string tls_cert, tls_key;
  bool help = false, version = false;
};

// Nothing (and why in error) when the command line is wrong.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
const char* help_text();

}  // namespace wv::cls
