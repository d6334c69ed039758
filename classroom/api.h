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

#include "classroom/store.h"

namespace wv::cls {

constexpr std::size_t BODY_LIMIT_BYTES = 256 * 1024;
// Failed logins and joins allowed per address in the window.
constexpr int MAX_FAILURES = 20;
constexpr std::int64_t FAILURE_WINDOW_MS = 5 * 60 * 1000;
constexpr std::int64_t SESSION_LIFE_MS = 12LL * 60 * 60 * 1000;
constexpr const char* SESSION_COOKIE = "wvsession";

struct StaticFile {
  std::string bytes, type;
};
// Files by their URL path ("/index.html"), read into memory at start.
using Site = std::map<std::string, StaticFile>;

struct ApiContext {
  Store& store;
  Site site;
  bool tls = false;
  std::atomic<bool> stopping{false};
  std::function<std::int64_t()> now_ms;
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

void install_teacher_routes(httplib::Server& server, ApiContext& c);
void install_student_routes(httplib::Server& server, ApiContext& c);
void install_grid_routes(httplib::Server& server, ApiContext& c);
void install_event_routes(httplib::Server& server, ApiContext& c);
void install_site_routes(httplib::Server& server, ApiContext& c);

}  // namespace wv::cls
