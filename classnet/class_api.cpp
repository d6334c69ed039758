#include "classnet/class_api.h"

#include <nlohmann/json.hpp>

namespace wv::net {
namespace {

constexpr long OK = 200, UNAUTHORIZED = 401, FORBIDDEN = 403, NOT_FOUND = 404,
               TOO_MANY = 429, SERVER_ERROR = 500;

// The "error" of an error answer, or the status.
std::string reason_of(const HttpAnswer& answer) {
  const nlohmann::json body =
      nlohmann::json::parse(answer.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string())
    return body["error"].get<std::string>();
  return "HTTP " + std::to_string(answer.status);
}

}  // namespace

JoinAnswer join_class(HttpClient& http, const std::string& code,
                      const std::string& name, const std::string& pin) {
  JoinAnswer result;
  const nlohmann::json request = {
      {"class", code}, {"name", name}, {"pin", pin}};
  // Names are UTF-8 (sjis_to_utf8 made them); a byte that is not is
  // replaced rather than thrown about.
  const HttpAnswer answer = http.post_json(
      "/api/join",
      request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (answer.status == 0 || answer.status >= SERVER_ERROR) return result;
  if (answer.status == OK) {
    const nlohmann::json body =
        nlohmann::json::parse(answer.body, nullptr, false);
    if (body.is_object() && body.contains("token") &&
        body["token"].is_string()) {
      result.outcome = JoinOutcome::joined;
      result.token = body["token"].get<std::string>();
      return result;
    }
    result.outcome = JoinOutcome::no_answer;
    return result;
  }
  result.outcome = answer.status == FORBIDDEN   ? JoinOutcome::wrong_pin
                   : answer.status == NOT_FOUND ? JoinOutcome::unknown_class
                                                : JoinOutcome::refused;
  result.reason = reason_of(answer);
  return result;
}

bool open_tasks(HttpClient& http, const std::string& token,
                std::vector<OpenTask>& tasks) {
  tasks.clear();
  const HttpAnswer answer = http.get("/api/tasks", token);
  if (answer.status != OK) return false;
  const nlohmann::json body =
      nlohmann::json::parse(answer.body, nullptr, false);
  if (!body.is_array()) return false;
  for (const nlohmann::json& item : body) {
    if (!item.is_object() || !item.contains("name") ||
        !item["name"].is_string())
      continue;
    OpenTask task;
    task.name = item["name"].get<std::string>();
    if (item.contains("level") && item["level"].is_number_integer())
      task.level = item["level"].get<int>();
    tasks.push_back(task);
  }
  return true;
}

bool task_model(HttpClient& http, const std::string& token,
                const std::string& task, std::string& bytes) {
  const HttpAnswer answer = http.get("/api/tasks/" + path_segment(task), token);
  if (answer.status != OK) return false;
  bytes = answer.body;
  return true;
}

ReportAnswer send_report(HttpClient& http, const QueuedReport& report) {
  ReportAnswer result;
  const nlohmann::json request = {{"id", report.id},
                                  {"task", report.task},
                                  {"kind", report.kind},
                                  {"model", report.model}};
  const HttpAnswer answer = http.post_json(
      "/api/reports",
      request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      report.token);
  if (answer.status == 0 || answer.status >= SERVER_ERROR ||
      answer.status == TOO_MANY || answer.status == UNAUTHORIZED)
    return result;
  if (answer.status == OK) {
    result.outcome = ReportOutcome::stored;
    return result;
  }
  result.outcome = ReportOutcome::refused;
  result.reason = reason_of(answer);
  return result;
}

}  // namespace wv::net
