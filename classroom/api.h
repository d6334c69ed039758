// The HTTP interface of the class server (docs/class-api.md): thin
// handlers over the store and the rules. Every change is answered only
// after the store committed it.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "classroom/store.h"

namespace wv::cls {

constexpr std::size_t BODY_LIMIT_BYTES = 256 * 1024;
// Failed logins and joins allowed per address in the window.
constexpr int MAX_FAILURES = 20;
constexpr std::int64_t FAILURE_WINDOW_MS = 5 * 60 * 1000;
constexpr std::int64_t SESSION_LIFE_MS = 12LL * 60 * 60 * 1000;
constexpr const char* SESSION_COOKIE = "wvsession";
constexpr const char* STUDENT_COOKIE = "wvstudent";
constexpr std::int64_t STUDENT_COOKIE_LIFE_S = 365LL * 24 * 60 * 60;

struct StaticFile {
  std::string bytes, type;
};
// Files by their URL path ("/index.html"), read into memory at start.
using Site = std::map<std::string, StaticFile>;

// The texts of a path's "*" segments.
using Args = std::vector<std::string>;
using RouteHandler = std::function<void(const httplib::Request&,
                                        httplib::Response&, const Args&)>;

// Routes of /api/ by their path's segments, each percent-decoded on its
// own, so that a name holding a "/" (sent as %2F) is still one segment. A
// "*" of a shape matches any one segment.
class Router {
 public:
  void add(const std::string& method, const std::string& shape,
           RouteHandler handler);
  // False when no route has the request's shape (nothing sent).
  bool dispatch(const httplib::Request& req, httplib::Response& res) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> shape;
    RouteHandler handler;
  };
  std::vector<Route> routes_;
};

// The request path's segments, percent-decoded one by one; nothing when
// the path is not well formed.
std::optional<std::vector<std::string>> path_segments(
    const std::string& target);

struct ApiContext {
  Store& store;
  Site site;
  bool tls = false;
  std::atomic<bool> stopping{false};
  std::function<std::int64_t()> now_ms;
  Router router;
};

// All routes and the headers every answer carries.
void install_api(httplib::Server& server, ApiContext& context);

// The pieces the route files share.
void send_json(httplib::Response& res, const nlohmann::json& body,
               int status = 200);
void send_error(httplib::Response& res, int status, const std::string& what);
// The body as a JSON object, or nothing (and a 400 sent).
std::optional<nlohmann::json> json_body(const httplib::Request& req,
                                        httplib::Response& res);
// The text field of a JSON object, or nothing.
std::optional<std::string> text_field(const nlohmann::json& body,
                                      const char* key);
// A cookie's value ("" when the request has none of that name).
std::string cookie_value(const httplib::Request& req, const std::string& key);
// The teacher's session token of the request's cookie ("" when none).
std::string session_token(const httplib::Request& req);
// True when the teacher is logged in (and, for a change, sent the CSRF
// token); otherwise the refusal is sent.
bool teacher_allowed(ApiContext& c, const httplib::Request& req,
                     httplib::Response& res);
// The student of the Bearer token, or nothing (and 401 sent).
std::optional<StudentRow> student_allowed(ApiContext& c,
                                          const httplib::Request& req,
                                          httplib::Response& res);
// Whether the address has used up its failed logins or joins (429 sent).
bool rate_limited(ApiContext& c, const httplib::Request& req,
                  httplib::Response& res);
// The class of the path's code (404 sent when there is none).
std::optional<ClassRow> class_of_path(ApiContext& c, const std::string& code,
                                      httplib::Response& res);

void install_teacher_routes(ApiContext& c);
void install_student_routes(ApiContext& c);
void install_grid_routes(ApiContext& c);
void install_event_routes(ApiContext& c);
void install_class_models(httplib::Server& server, ApiContext& c);
void install_site_routes(httplib::Server& server, ApiContext& c);

}  // namespace wv::cls
