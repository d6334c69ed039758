// The student's side of the class server's interface (docs/class-api.md):
// the join, the open tasks, a task's model, and the reports.
#pragma once

#include <string>
#include <vector>

#include "classnet/http.h"
#include "classnet/outbox.h"

namespace wv::net {

enum class JoinOutcome { joined, wrong_pin, unknown_class, refused, no_answer };

struct JoinAnswer {
  JoinOutcome outcome = JoinOutcome::no_answer;
  std::string token;
  std::string reason;  // the server's, for refused
};

struct OpenTask {
  std::string name;
  int level = 3;
};

JoinAnswer join_class(HttpClient& http, const std::string& code,
                      const std::string& name, const std::string& pin);
// False when the server gives no list.
bool open_tasks(HttpClient& http, const std::string& token,
                std::vector<OpenTask>& tasks);
// The task's model file; false when the server gives none.
bool task_model(HttpClient& http, const std::string& token,
                const std::string& task, std::string& bytes);

enum class ReportOutcome { stored, refused, later };

struct ReportAnswer {
  ReportOutcome outcome = ReportOutcome::later;
  std::string reason;  // the server's, for refused
};

// Sends one report. A report the server has not taken in (no answer, 5xx
// such as a full disk, 429, 401 for a token it does not know yet) comes
// back later; any other answer is final.
ReportAnswer send_report(HttpClient& http, const QueuedReport& report);

}  // namespace wv::net
