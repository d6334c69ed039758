// The students' routes: join, the open tasks, checks and hand-ins.
#include <sodium.h>

#include "classroom/api.h"
#include "classroom/check.h"
#include "classroom/model_bytes.h"
#include "classroom/names.h"
#include "classroom/secrets.h"

namespace wv::cls {
namespace {

// Failures are recorded in two places only: an unknown class code and a wrong PIN. A malformed
// name or PIN is turned down before either, so a typing slip does not use up the address's
// allowance in the rate limit. Name and PIN must therefore stay checked ahead of the class lookup.
void join(ApiContext& c, const httplib::Request& req, httplib::Response& res) {
  if (rate_limited(c, req, res)) return;
  const auto body = json_body(req, res);
  if (!body) return;
  const auto typed = text_field(*body, "class");
  const auto name = text_field(*body, "name");
  const auto pin = text_field(*body, "pin");
  if (!name || !is_valid_name(*name)) {
    send_error(res, 400, "a name is 1 to 40 characters, no controls");
    return;
  }
  if (!pin || !is_valid_pin(*pin)) {
    send_error(res, 400, "a PIN is 4 digits");
    return;
  }
  // A missing class field and a text that cannot be normalised both end as an empty code, so they
  // get the same 404 as a well-formed code that no class has.
  const auto code = typed ? normalise_class_code(*typed) : std::nullopt;
  if (!code || !c.store.find_class(*code)) {
    c.store.add_failure(req.remote_addr, c.now_ms());
    send_error(res, 404, "no class of that code");
    return;
  }
  auto student = c.store.find_student(*code, *name);
  if (!student) {
    // The result is not looked at: false means another request has just taken the name, and the
    // PIN check below then decides between the two.
    c.store.add_student(*code, *name, hash_pin(*pin));
    student = c.store.find_student(*code, *name);
    // Two joins of one new name at once: the other one's PIN counts.
  } else if (student->pin_hash.empty()) {
    // An empty hash marks a student whose PIN was reset. The PIN sent with this join becomes the
    // new one, and the check below then runs against it.
    c.store.set_pin_hash(student->id, hash_pin(*pin));
  }
  // Read again because the copy in hand may still hold the empty hash from before set_pin_hash.
  // New, reset and returning students all pass the same verification from here on.
  student = c.store.find_student(*code, *name);
  if (!student || !verify_hash(student->pin_hash, *pin)) {
    c.store.add_failure(req.remote_addr, c.now_ms());
    send_error(res, 403, "wrong PIN for this name");
    return;
  }
  const std::string token = random_token();
  // The store is given the hash alone; the token itself leaves only in this response. Later
  // requests are matched by hashing what they bring.
  c.store.add_token(token_hash(token), student->id);
  // The same token as a cookie, for the class's models/ folder that the
  // page fetches by itself.
  res.set_header("Set-Cookie", std::string(STUDENT_COOKIE) + "=" + token +
                                   "; Path=/models/; HttpOnly; "
                                   "SameSite=Strict; Max-Age=" +
                                   std::to_string(STUDENT_COOKIE_LIFE_S) +
                                   (c.tls ? "; Secure" : ""));
  send_json(res, {{"token", token}, {"class", *code}, {"name", *name}});
}

// Strict decoding of the standard alphabet with padding; line breaks are skipped. With no end
// pointer given, libsodium fails on trailing characters it cannot use, so a partly valid text
// gives nullopt and not a shortened model.
std::optional<std::string> base64_decoded(const std::string& text) {
  // Room for the largest possible result: 8 characters give 8 / 4 * 3 + 3 = 9 bytes for at most 6
  // decoded ones. The extra 3 cover a length that is no multiple of 4, which the division rounds
  // down. The real length is set after decoding.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()),
                        out.size(), text.data(), text.size(), "\r\n", &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(length);
  return out;
}

// A task the student may see: it exists and is open (404 / 403 sent).
std::optional<TaskRow> open_task(ApiContext& c, const StudentRow& s,
                                 const std::string& name,
                                 httplib::Response& res) {
  // The lookup is bound to the student's own class, so a task of another class is answered like
  // one that does not exist.
  auto task = c.store.find_task(s.class_code, name);
  if (!task) {
    send_error(res, 404, "no such task");
    return std::nullopt;
  }
  if (!task->open) {
    send_error(res, 403, "the task is closed");
    return std::nullopt;
  }
  return task;
}

// Checks run from cheap to costly: student, id, repeat, fields, task, base64, model. Only a report
// that passes them all is compared and stored, so a refused one leaves no row and its id can be
// used again.
void report(ApiContext& c, const httplib::Request& req,
            httplib::Response& res) {
  const auto student = student_allowed(c, req, res);
  if (!student) return;
  const auto body = json_body(req, res);
  if (!body) return;
  const auto id = text_field(*body, "id");
  const auto task_name = text_field(*body, "task");
  const auto kind = text_field(*body, "kind");
  const auto model_text = text_field(*body, "model");
  if (!id || !is_valid_report_id(*id)) {
    send_error(res, 400, "id is 1 to 100 printable ASCII characters");
    return;
  }
  // The same id again: the first answer, nothing stored.
  if (const auto first = c.store.find_report(student->id, *id)) {
    // This comes before the other fields and the task are looked at, so a client that lost the
    // response can repeat the request and still get its answer after the teacher has closed the
    // task.
    send_json(res, nlohmann::json::parse(first->answer));
    return;
  }
  if (!task_name || !kind || (*kind != "check" && *kind != "hand-in") ||
      !model_text) {
    send_error(res, 400,
               "a report has task, kind (check or hand-in) and model");
    return;
  }
  const auto task = open_task(c, *student, *task_name, res);
  if (!task) return;
  const auto bytes = base64_decoded(*model_text);
  if (!bytes) {
    send_error(res, 400, "model is no base64");
    return;
  }
  const ReadModel model = read_model_bytes(*bytes);
  // Tested ahead of the general problem check, which would otherwise answer 400 for a model that
  // is merely too large.
  if (model.problem == ModelProblem::too_many_segments) {
    send_error(res, 413, "the model has more than 1000 segments");
    return;
  }
  if (model.problem != ModelProblem::none) {
    send_error(res, 400, "model is no model file");
    return;
  }
  const ReadModel task_model = read_model_bytes(task->model);
  const EdgeComparison comparison =
      compare_models(task_model.model, model.model);
  const CheckResult result = result_of(comparison);
  // Only level 2 names the differing views; at the other levels the list stays empty and the
  // comparison is not searched for them.
  const auto views = task->level == 2 ? differing_views(comparison)
                                      : std::vector<std::string>{};

  ReportRow row;
  row.report_id = *id;
  row.task = *task_name;
  row.kind = *kind;
  row.model = model.bytes;
  row.matched = result.matched;
  row.missing = result.missing;
  row.extra = result.extra;
  row.correct = result.correct;
  // The level is copied into the row, so the report keeps the one it was answered at when the
  // teacher changes the task later.
  row.level = task->level;
  row.at_ms = c.now_ms();
  // Must be set before add_report: this text is what a repeat of the id is sent.
  row.answer = answer_at_level(task->level, result, views).dump();
  // Two requests with one id can both get past the lookup above. add_report keeps one of them and
  // fills row with the stored report, so the reply has to be built from row and not from result.
  c.store.add_report(student->id, row);
  // Whichever of two requests with this id came first: its answer.
  send_json(res, nlohmann::json::parse(row.answer));
}

// models/index.txt (the open tasks, one name a line) and models/NAME:
// the site's folder of class models as the page reads it at start, here
// the joined student's open tasks.
void class_models(ApiContext& c, const httplib::Request& req,
                  httplib::Response& res) {
  const std::string token = cookie_value(req, STUDENT_COOKIE);
  // Without a cookie the store is not asked at all.
  const auto student = token.empty()
                           ? std::nullopt
                           : c.store.student_of_token(token_hash(token));
  // The route's pattern also matches deeper paths, so exactly two segments are required:
  // /models/NAME passes, /models/a/b is a 404.
  const auto segments = path_segments(req.target);
  if (!student || !segments || segments->size() != 2) {
    send_error(res, 404, "not found");
    return;
  }
  const std::string& name = (*segments)[1];
  if (name == "index.txt") {
    std::string list;
    // With A and C open and B closed the list is "A\nC\n"; with no open task it is an empty text,
    // still sent with 200.
    for (const TaskRow& t : c.store.tasks(student->class_code))
      if (t.open) list += t.name + "\n";
    res.set_content(list, "text/plain; charset=utf-8");
    return;
  }
  const auto task = open_task(c, *student, name, res);
  if (task) res.set_content(task->model, "application/octet-stream");
}

}  // namespace

// Registered on the server itself and not on c.router. The handler keeps a reference to c, which
// must outlive the server's use of it.
void install_class_models(httplib::Server& server, ApiContext& c) {
  server.Get("/models/.*",
             [&c](const auto& req, auto& res) { class_models(c, req, res); });
}

void install_student_routes(ApiContext& c) {
  c.router.add(
      "POST", "/api/join",
      [&c](const auto& req, auto& res, const Args&) { join(c, req, res); });
  // Closed tasks are left out without a hint, and the models are not sent; the page fetches each
  // by name.
  c.router.add("GET", "/api/tasks",
               [&c](const auto& req, auto& res, const Args&) {
                 const auto student = student_allowed(c, req, res);
                 if (!student) return;
                 nlohmann::json out = nlohmann::json::array();
                 for (const TaskRow& t : c.store.tasks(student->class_code))
                   if (t.open)
                     out.push_back({{"name", t.name}, {"level", t.level}});
                 send_json(res, out);
               });
  c.router.add("GET", "/api/tasks/*",
               [&c](const auto& req, auto& res, const Args& a) {
                 const auto student = student_allowed(c, req, res);
                 if (!student) return;
                 const auto task = open_task(c, *student, a[0], res);
                 if (!task) return;
                 res.set_content(task->model, "application/octet-stream");
               });
  c.router.add("GET", "/api/me", [&c](const auto& req, auto& res, const Args&) {
    const auto student = student_allowed(c, req, res);
    if (!student) return;
    send_json(res, {{"class", student->class_code}, {"name", student->name}});
  });
  c.router.add(
      "POST", "/api/reports",
      [&c](const auto& req, auto& res, const Args&) { report(c, req, res); });
}

}  // namespace wv::cls
