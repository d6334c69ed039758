/*
 * Takes every /api/ request through one router and holds the checks the route handlers share.
 * path_segments cuts and decodes the target, Router::dispatch finds the first route that fits, and
 * the handler gets the "*" segments as its arguments. The helpers that return an empty optional,
 * and teacher_allowed when it returns false, have already written the error answer, except
 * path_segments and text_field, which leave that to the caller. install_api ties this to the HTTP
 * server and gives errors a JSON body.
 */
#include "classroom/api.h"

#include "classroom/secrets.h"

namespace wv::cls {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Starts at 1 to pass the leading slash. A closing slash adds an empty segment: "/api/x/" gives
// "api", "x" and "", so it does not fit a route of two segments.
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> out;
  std::size_t at = 1;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    out.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

// Splits before it decodes, so an encoded slash stays inside its segment: "/a%2Fb" is the one
// segment "a/b".
std::optional<std::vector<std::string>> path_segments(
    const std::string& target) {
  const std::string path = target.substr(0, target.find('?'));
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::vector<std::string> out;
  for (const std::string& raw : split(path)) {
    std::string seg;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '%') {
        seg += raw[i];
        continue;
      }
      // Both digits must be there: in "%2F" i + 2 is 2, below the size 3, while "%2" is turned
      // down.
      if (i + 2 >= raw.size()) return std::nullopt;
      const int hi = hex_digit(raw[i + 1]), lo = hex_digit(raw[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      seg += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    out.push_back(seg);
  }
  return out;
}

void Router::add(const std::string& method, const std::string& shape,
                 RouteHandler handler) {
  routes_.push_back({method, split(shape), std::move(handler)});
}

// Routes are tried in the order they were added, so a fixed shape must be added before a "*" shape
// of the same method and length that would also fit.
bool Router::dispatch(const httplib::Request& req,
                      httplib::Response& res) const {
  const auto segments = path_segments(req.target);
  if (!segments) return false;
  for (const Route& r : routes_) {
    if (r.method != req.method || r.shape.size() != segments->size()) continue;
    Args args;
    bool fits = true;
    for (std::size_t i = 0; i < r.shape.size() && fits; ++i) {
      if (r.shape[i] == "*") {
        args.push_back((*segments)[i]);
      } else {
        fits = r.shape[i] == (*segments)[i];
      }
    }
    if (!fits) continue;
    r.handler(req, res, args);
    return true;
  }
  return false;
}

// For "a=1; b=2" and key b the second round starts at 4, skips the blank to 5, matches "b=" and
// returns the one character at 7. The match begins at the name's start, so "xb=2" is not taken for
// b. A missing cookie and an empty one both give "".
std::string cookie_value(const httplib::Request& req, const std::string& key) {
  const std::string cookies = req.get_header_value("Cookie");
  const std::string prefix = key + "=";
  std::size_t at = 0;
  while (at < cookies.size()) {
    std::size_t end = cookies.find(';', at);
    if (end == std::string::npos) end = cookies.size();
    std::size_t start = at;
    while (start < end && cookies[start] == ' ') ++start;
    if (cookies.compare(start, prefix.size(), prefix) == 0)
      return cookies.substr(start + prefix.size(), end - start - prefix.size());
    at = end + 1;
  }
  return "";
}

std::string session_token(const httplib::Request& req) {
  return cookie_value(req, SESSION_COOKIE);
}

void send_json(httplib::Response& res, const nlohmann::json& body, int status) {
  res.status = status;
  // By default dump throws on text that is not valid UTF-8; here such bytes are replaced, so an
  // answer still goes out.
  res.set_content(
      body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      "application/json");
}

void send_error(httplib::Response& res, int status, const std::string& what) {
  send_json(res, {{"error", what}}, status);
}

std::optional<nlohmann::json> json_body(const httplib::Request& req,
                                        httplib::Response& res) {
  // With exceptions off, a parse error gives a discarded value, which gets the same 400 as an
  // array or a bare number.
  nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    send_error(res, 400, "the body is no JSON object");
    return std::nullopt;
  }
  return body;
}

// A missing key and a value of another type look the same to the caller; an empty string counts as
// present.
std::optional<std::string> text_field(const nlohmann::json& body,
                                      const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The browser sends the cookie by itself, so a changing request must also carry the session's CSRF
// value in a header. GET is let through without it, so a route that changes anything needs another
// method.
bool teacher_allowed(ApiContext& c, const httplib::Request& req,
                     httplib::Response& res) {
  const std::string token = session_token(req);
  const auto csrf = token.empty()
                        ? std::nullopt
                        : c.store.session_csrf(token_hash(token), c.now_ms());
  if (!csrf) {
    send_error(res, 401, "the teacher is not logged in");
    return false;
  }
  if (req.method != "GET" && req.get_header_value("X-CSRF-Token") != *csrf) {
    send_error(res, 403, "the X-CSRF-Token header is missing or wrong");
    return false;
  }
  return true;
}

// The store is asked by the token's hash, not by the token. A missing header, another scheme and
// an unknown token all get the same 401.
std::optional<StudentRow> student_allowed(ApiContext& c,
                                          const httplib::Request& req,
                                          httplib::Response& res) {
  const std::string header = req.get_header_value("Authorization");
  const std::string bearer = "Bearer ";
  std::optional<StudentRow> student;
  if (header.compare(0, bearer.size(), bearer) == 0 &&
      header.size() > bearer.size())
    student =
        c.store.student_of_token(token_hash(header.substr(bearer.size())));
  if (!student) send_error(res, 401, "no valid student token");
  return student;
}

// Only reads the count; recording a failure is up to the caller. The count is per address, so
// students who share one share the limit. Retry-After gives the whole window, the longest the wait
// can be.
bool rate_limited(ApiContext& c, const httplib::Request& req,
                  httplib::Response& res) {
  if (c.store.failures_since(req.remote_addr, c.now_ms() - FAILURE_WINDOW_MS) <
      MAX_FAILURES)
    return false;
  res.set_header("Retry-After", std::to_string(FAILURE_WINDOW_MS / 1000));
  send_error(res, 429, "too many failed attempts from this address");
  return true;
}

std::optional<ClassRow> class_of_path(ApiContext& c, const std::string& code,
                                      httplib::Response& res) {
  auto row = c.store.find_class(code);
  if (!row) send_error(res, 404, "no such class");
  return row;
}

// The handlers keep a reference to context, so it must outlive the server. The error and exception
// handlers turn failures raised outside the routes' own answers into the same JSON form.
void install_api(httplib::Server& server, ApiContext& context) {
  server.set_payload_max_length(BODY_LIMIT_BYTES);
  server.set_post_routing_handler(
      [](const httplib::Request& req, httplib::Response& res) {
        // The students' page runs wireview as WebAssembly, which a
        // script-src without 'wasm-unsafe-eval' may not compile.
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; "
                       "script-src 'self' 'wasm-unsafe-eval'; "
                       "frame-ancestors 'none'");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "no-referrer");
        // API answers depend on who asks and change during a lesson, so no cache may keep them.
        if (req.path.rfind("/api/", 0) == 0)
          res.set_header("Cache-Control", "no-store");
      });
  // The library's own refusals (a body over the limit) carry no JSON.
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // This handler also runs for errors that send_error has already filled in; their text must
    // stay.
    if (!res.body.empty()) return;
    send_error(
        res, res.status,
        res.status == 413 ? "the body is larger than 256 KB" : "refused");
  });
  server.set_exception_handler([](const httplib::Request&,
                                  httplib::Response& res,
                                  std::exception_ptr ep) {
    try {
      std::rethrow_exception(ep);
    } catch (const StoreError& e) {
      // A 5xx tells the student's client to keep its report and send it again later.
      send_error(res, 503,
                 std::string("the server could not store it (is its disk "
                             "full?); send it again later: ") +
                     e.what());
    } catch (const std::exception& e) {
      send_error(res, 500, e.what());
    }
  });
  install_teacher_routes(context);
  install_student_routes(context);
  install_grid_routes(context);
  install_event_routes(context);
  // Every /api/ request goes through the router; the rest is the site.
  const auto route = [&context](const httplib::Request& req,
                                httplib::Response& res) {
    if (!context.router.dispatch(req, res))
      send_error(res, 404, "no such resource");
  };
  const char* api = "/api/.*";
  // The server tries its patterns in the order they are registered, so the API comes before the
  // site's routes.
  server.Get(api, route);
  server.Post(api, route);
  server.Put(api, route);
  server.Patch(api, route);
  server.Delete(api, route);
  install_class_models(server, context);
  install_site_routes(server, context);
}

}  // namespace wv::cls
