/*
 * Turns the command line into an Options, starting from its defaults and reading the arguments
 * from left to right, so a repeated option keeps its last value. Values come only in the form
 * --key=value. The first wrong argument ends the parse with a message in error; the check that
 * concerns two options together waits until the loop is done.
 */
#include "classroom/options.h"

#include <charconv>
#include <vector>

namespace wv::cls {
namespace {

bool parse_listen(const std::string& value, Options& o) {
  // The last colon parts host and port, so [::1]:8080 gives [::1] and 8080; the brackets go next.
  const auto colon = value.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string port = value.substr(colon + 1);
  int p = -1;
  const auto [end, ec] =
      std::from_chars(port.data(), port.data() + port.size(), p);
  // from_chars stops at the first character that is no digit, so 80x leaves end short of the text
  // and is refused; an empty port sets ec.
  if (ec != std::errc() || end != port.data() + port.size() || p < 0 ||
      p > 65535)
    return false;
  o.host = host.empty() ? "0.0.0.0" : host;
  o.port = p;
  return true;
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv,
                                     std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Only the first = splits, so a database address may hold more of them, as in
    // ?sslmode=require.
    const auto eq = arg.find('=');
    const std::string key = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    // --data= counts as a missing value, like --data alone.
    const bool has_value = eq != std::string::npos && !value.empty();
    if (key == "--help" || key == "-h") {
      o.help = true;
    } else if (key == "--version") {
      o.version = true;
    } else if (key == "--set-password" && eq == std::string::npos) {
      o.set_password = true;
    } else if (key == "--data" && has_value) {
      o.data = value;
    } else if (key == "--site" && has_value) {
      o.site = value;
    } else if (key == "--database" && has_value) {
      if (value.rfind("postgresql://", 0) != 0 &&
          value.rfind("postgres://", 0) != 0) {
        error = "--database takes a postgresql:// address";
        return std::nullopt;
      }
      o.database = value;
    } else if (key == "--listen" && has_value) {
      if (!parse_listen(value, o)) {
        error = "--listen takes ADDRESS:PORT";
        return std::nullopt;
      }
    } else if (key == "--tls-cert" && has_value) {
      o.tls_cert = value;
    } else if (key == "--tls-key" && has_value) {
      o.tls_key = value;
    } else {
      error = "unknown option or missing value: " + arg;
      return std::nullopt;
    }
  }
  // run decides on HTTPS by the certificate alone, so a missing key has to be caught here.
  if (o.tls_cert.empty() != o.tls_key.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  return o;
}

const char* help_text() {
  return "Usage: wireview-class [OPTION]...\n"
         "The class server of wireview: serves the page on the school "
         "network, hands\n"
         "tasks out, takes checks and hand-ins in, shows the teacher a live "
         "grid.\n\n"
         "  --data=DIR            keep the SQLite database in DIR (default "
         "./wireview-class)\n"
         "  --database=postgresql://...  use PostgreSQL instead of SQLite\n"
         "  --site=DIR            serve the students' page built in DIR\n"
         "  --listen=ADDR:PORT    listen there (default 0.0.0.0:8080; port 0: "
         "a free one)\n"
         "  --set-password        set the teacher's password (read from "
         "standard input\n"
         "                        when it is not a terminal) and end\n"
         "  --tls-cert=FILE --tls-key=FILE  serve HTTPS\n"
         "  --help, --version\n\n"
         "The interface is described in docs/class-api.md; see "
         "wireview-class(1).\n";
}

}  // namespace wv::cls
