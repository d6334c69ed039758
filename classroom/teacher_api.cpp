// The teacher's routes: login, classes, tasks, PIN resets.
#include <cmath>

#include "classroom/api.h"
#include "classroom/check.h"
#include "classroom/model_bytes.h"
#include "classroom/names.h"
#include "classroom/secrets.h"

namespace wv::cls {
namespace {

// Tries for a class code that is not taken yet.
constexpr int CODE_TRIES = 20;
// Compared as a prefix of the Content-Type, so parameters after it do no harm.
constexpr const char* DXF_TYPE = "image/vnd.dxf";

// Login and logout both build the cookie here, because a browser replaces a cookie only when name
// and path agree. A max_age_s of 0 makes it drop the cookie at once.
std::string session_cookie(const std::string& value, bool tls,
                           std::int64_t max_age_s) {
  return std::string(SESSION_COOKIE) + "=" + value +
         "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
         std::to_string(max_age_s) + (tls ? "; Secure" : "");
}

void login(ApiContext& c, const httplib::Request& req, httplib::Response& res) {
  if (rate_limited(c, req, res)) return;
  const auto body = json_body(req, res);
  if (!body) return;
  const auto password = text_field(*body, "password");
  // A missing password counts as a failed login just like a wrong one; a body that json_body turns
  // down does not get this far.
  if (!password || !verify_hash(c.store.password_hash(), *password)) {
    c.store.add_failure(req.remote_addr, c.now_ms());
    send_error(res, 403, "wrong password");
    return;
  }
  // Two independent values: the token travels only in the HttpOnly cookie, the CSRF value in the
  // JSON body, where the page's script can read it.
  const std::string token = random_token(), csrf = random_token();
  // Session row and cookie take their lifetime from the same constant, in milliseconds here and
  // divided by 1000 for Max-Age, so both run out together.
  c.store.add_session(token_hash(token), csrf, c.now_ms() + SESSION_LIFE_MS);
  res.set_header("Set-Cookie",
                 session_cookie(token, c.tls, SESSION_LIFE_MS / 1000));
  send_json(res, {{"csrf", csrf}});
}

// Creates a task or replaces its model. Both kinds of upload end in one ReadModel, so the segment
// limit and the format check below hold for a converted drawing as for a model file.
void put_task(ApiContext& c, const httplib::Request& req,
              httplib::Response& res, const Args& a) {
  if (!teacher_allowed(c, req, res)) return;
  const std::string code = a[0], name = a[1];
  if (!class_of_path(c, code, res)) return;
  // Checked where a task comes into being; patch and delete only look names up, and a name that
  // was not admitted here simply is not found.
  if (!is_valid_name(name)) {
    send_error(res, 400, "a task name is 1 to 40 characters, no controls");
    return;
  }
  ReadModel model;
  const std::string type = req.get_header_value("Content-Type");
  // rfind with position 0 can match only at the start: "image/vnd.dxf; charset=utf-8" is a
  // drawing, while every other type, or none, is read as a model file.
  if (type.rfind(DXF_TYPE, 0) == 0) {
    std::string reason;
    const auto converted = convert_dxf_bytes(req.body, reason);
    if (!converted) {
      send_error(res, 400, "the drawing cannot be converted: " + reason);
      return;
    }
    model = *converted;
  } else {
    model = read_model_bytes(req.body);
  }
  // The size problem has its own status, so it must be asked for before the check that turns every
  // remaining problem into a 400.
  if (model.problem == ModelProblem::too_many_segments) {
    send_error(res, 413, "the model has more than 1000 segments");
    return;
  }
  if (model.problem != ModelProblem::none) {
    send_error(res, 400, "the body is no model file");
    return;
  }
  // What is stored is the reader's or converter's model.bytes, not the request body. Putting an
  // existing name again changes the model but keeps level, state and position, and answers 200 in
  // place of 201.
  const bool added = c.store.put_task(code, name, model.bytes);
  send_json(res,
            {{"name", name},
             {"segments", static_cast<int>(model.model.segment_count)},
             {"created", added}},
            added ? 201 : 200);
}

// All fields are checked before the store is called, so a request applies as a whole or not at
// all: {"level": 2, "open": "yes"} is a 400 and the level stays as it was. Fields not sent stay
// empty in the patch.
void patch_task(ApiContext& c, const httplib::Request& req,
                httplib::Response& res, const Args& a) {
  if (!teacher_allowed(c, req, res)) return;
  const std::string code = a[0], name = a[1];
  const auto body = json_body(req, res);
  if (!body) return;
  TaskPatch patch;
  if (body->contains("level")) {
    const auto& v = (*body)["level"];
    // The type test has to come first, since get<int>() throws on a text. A 2.0 is a
    // floating-point number in JSON terms and is refused, too.
    if (!v.is_number_integer() || v.get<int>() < MIN_LEVEL ||
        v.get<int>() > MAX_LEVEL) {
      send_error(res, 400, "level is a whole number 0 to 3");
      return;
    }
    patch.level = v.get<int>();
  }
  if (body->contains("open")) {
    if (!(*body)["open"].is_boolean()) {
      send_error(res, 400, "open is true or false");
      return;
    }
    patch.open = (*body)["open"].get<bool>();
  }
  if (body->contains("position")) {
    const auto& v = (*body)["position"];
    // Whole numbers and fractions both pass, so a task can be moved between positions 1 and 2 with
    // 1.5, without renumbering the others.
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
      send_error(res, 400, "position is a number");
      return;
    }
    patch.position = v.get<double>();
  }
  // The class is not checked on its own; an unknown class and an unknown task get the same 404.
  if (!c.store.patch_task(code, name, patch)) {
    send_error(res, 404, "no such task");
    return;
  }
  // Read back so that the reply shows the full state, including the fields this request did not
  // touch.
  const auto task = c.store.find_task(code, name);
  send_json(res, {{"name", name},
                  {"level", task->level},
                  {"open", task->open},
                  {"position", task->position}});
}

}  // namespace

void install_teacher_routes(ApiContext& c) {
  c.router.add(
      "POST", "/api/teacher/login",
      [&c](const auto& req, auto& res, const Args&) { login(c, req, res); });
  c.router.add("POST", "/api/teacher/logout",
               [&c](const auto& req, auto& res, const Args&) {
                 if (!teacher_allowed(c, req, res)) return;
                 // The row goes first and the cookie after it: the session ends on the server even
                 // if the browser keeps its cookie.
                 c.store.remove_session(token_hash(session_token(req)));
                 res.set_header("Set-Cookie", session_cookie("", c.tls, 0));
                 send_json(res, {{"logged_out", true}});
               });
  // The page's way back to its CSRF token after a reload (the cookie is
  // HttpOnly).
  c.router.add("GET", "/api/teacher/session",
               [&c](const auto& req, auto& res, const Args&) {
                 if (!teacher_allowed(c, req, res)) return;
                 // The session can run out between the check above and this lookup; the reply then
                 // carries an empty value.
                 const auto csrf = c.store.session_csrf(
                     token_hash(session_token(req)), c.now_ms());
                 send_json(res, {{"csrf", csrf.value_or("")}});
               });

  c.router.add(
      "POST", "/api/classes", [&c](const auto& req, auto& res, const Args&) {
        if (!teacher_allowed(c, req, res)) return;
        const auto body = json_body(req, res);
        if (!body) return;
        const auto name = text_field(*body, "name");
        if (!name || !is_valid_name(*name)) {
          send_error(res, 400,
                     "a class name is 1 to 40 characters, no controls");
          return;
        }
        // add_class tests and claims the code in one call, so two requests drawing the same code
        // cannot both get it. A taken code costs one try; after CODE_TRIES of them the request
        // ends with 503 and no class is made.
        for (int i = 0; i < CODE_TRIES; ++i) {
          const std::string code = new_class_code();
          if (c.store.add_class(code, *name, c.now_ms())) {
            send_json(res, {{"code", code}, {"name", *name}}, 201);
            return;
          }
        }
        send_error(res, 503, "no free class code found");
      });
  c.router.add("GET", "/api/classes",
               [&c](const auto& req, auto& res, const Args&) {
                 if (!teacher_allowed(c, req, res)) return;
                 nlohmann::json out = nlohmann::json::array();
                 for (const ClassRow& row : c.store.classes())
                   out.push_back({{"code", row.code}, {"name", row.name}});
                 send_json(res, out);
               });
  // Unlike the students' list this one includes closed tasks, with their state and position. The
  // class is checked first, so an unknown code is a 404 and not an empty list.
  c.router.add("GET", "/api/classes/*/tasks",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 if (!class_of_path(c, a[0], res)) return;
                 nlohmann::json out = nlohmann::json::array();
                 for (const TaskRow& t : c.store.tasks(a[0]))
                   out.push_back({{"name", t.name},
                                  {"level", t.level},
                                  {"open", t.open},
                                  {"position", t.position}});
                 send_json(res, out);
               });
  // One path for three methods: a[0] is the class code and a[1] the task name.
  const char* task_path = "/api/classes/*/tasks/*";
  c.router.add("PUT", task_path,
               [&c](const auto& req, auto& res, const Args& a) {
                 put_task(c, req, res, a);
               });
  c.router.add("PATCH", task_path,
               [&c](const auto& req, auto& res, const Args& a) {
                 patch_task(c, req, res, a);
               });
  c.router.add("DELETE", task_path,
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 if (!c.store.delete_task(a[0], a[1])) {
                   send_error(res, 404, "no such task");
                   return;
                 }
                 send_json(res, {{"deleted", true}});
               });
  // The student's next join sets a new PIN.
  c.router.add("POST", "/api/classes/*/students/*/reset-pin",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 // The path names the student by class and name, but the PIN is set by id, hence
                 // the lookup.
                 const auto s = c.store.find_student(a[0], a[1]);
                 if (!s) {
                   send_error(res, 404, "no such student");
                   return;
                 }
                 // The empty hash is the mark that join looks for; the student's row and id stay,
                 // so the stored reports remain theirs.
                 c.store.set_pin_hash(s->id, "");
                 send_json(res, {{"reset", true}});
               });
}

}  // namespace wv::cls
