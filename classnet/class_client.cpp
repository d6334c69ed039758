#include "classnet/class_client.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "classnet/class_api.h"
#include "classnet/class_row.h"
#include "classnet/outbox.h"
#include "classnet/retry.h"
#include "core/key_guard.h"
#include "core/print_at.h"
#include "core/screen_layout.h"
#include "core/text_of.h"
#include "model/model_file.h"
#include "platform/machine/types.h"

namespace wv::net {
namespace {

// What the server's names and codes allow (docs/class-api.md).
constexpr std::size_t CODE_LENGTH = 12;  // 6 letters, blanks allowed
constexpr std::size_t NAME_LENGTH = 40;
constexpr std::size_t PIN_LENGTH = 4;
constexpr std::size_t TASK_NUMBER_LENGTH = 3;
// The task list on the text screen while the number is asked.
constexpr int LIST_FIRST_ROW = 3, LIST_LAST_ROW = 23, LIST_COLUMN = 4;
constexpr int LIST_COLOUR = 7;

struct Session {
  explicit Session(const std::string& url, const std::string& outbox_path)
      : server(url),
        http(url),
        outbox(outbox_path.empty() ? default_outbox_path() : outbox_path) {}
  std::string server;
  HttpClient http;
  Outbox outbox;
  std::string token;
  std::string task;
  // Sends what waits while the student works, from the join on.
  std::unique_ptr<Retrier> retrier;
};

// Sends what waits in the outbox for this server, oldest first, until the
// server stops answering. The answer to report `id` goes to `answer`.
void send_waiting(Session& s, const std::string& id, ReportAnswer& answer) {
  for (const QueuedReport& report : s.outbox.all()) {
    if (report.server != s.server) continue;  // another server's, kept
    const ReportAnswer sent = send_report(s.http, report);
    if (sent.outcome == ReportOutcome::later) return;
    s.outbox.remove(report.id);
    if (report.id == id) answer = sent;
  }
}

std::string join_message(const App& app, const JoinAnswer& join) {
  switch (join.outcome) {
    case JoinOutcome::wrong_pin:
      return text_of(app.st, TextId::CLASS_WRONG_PIN);
    case JoinOutcome::unknown_class:
      return text_of(app.st, TextId::CLASS_UNKNOWN_CLASS);
    case JoinOutcome::refused:
      return text_of(app.st, TextId::CLASS_JOIN_REFUSED) + join.reason;
    default:
      return text_of(app.st, TextId::CLASS_UNREACHABLE);
  }
}

// Code, name and PIN until the join succeeds; false when the student gives
// up (ESC).
bool join(App& app, Session& s) {
  std::string code, name, pin;
  while (true) {
    if (!ask_on_row(app, TextId::CLASS_ASK_CODE, RowInput::text, CODE_LENGTH,
                    code) ||
        !ask_on_row(app, TextId::CLASS_ASK_NAME, RowInput::text, NAME_LENGTH,
                    name))
      return false;
    pin.clear();
    if (!ask_on_row(app, TextId::CLASS_ASK_PIN, RowInput::secret_digits,
                    PIN_LENGTH, pin))
      return false;
    show_on_row(app, text_of(app.st, TextId::CLASS_JOINING));
    const JoinAnswer answer = join_class(s.http, code, name, pin);
    if (answer.outcome == JoinOutcome::joined) {
      s.token = answer.token;
      return true;
    }
    tell_on_row(app, join_message(app, answer));
  }
}

// The open task named by /Q, or the one whose number the student types.
const OpenTask* pick_task(App& app, const std::vector<OpenTask>& tasks,
                          const std::string& asked) {
  if (!asked.empty()) {
    for (const OpenTask& task : tasks)
      if (task.name == asked) return &task;
    tell_on_row(app, text_of(app.st, TextId::CLASS_NO_SUCH_TASK) + asked);
  }
  TextScreen& screen = app.sys.screen;
  const int shown = std::min<int>(static_cast<int>(tasks.size()),
                                  LIST_LAST_ROW - LIST_FIRST_ROW + 1);
  for (int i = 0; i < shown; ++i)
    print_at(screen, LIST_FIRST_ROW + i, LIST_COLUMN, LIST_COLOUR,
             fitted(std::to_string(i + 1) + "  " + tasks[i].name, LIST_COLUMN));
  const OpenTask* picked = nullptr;
  while (!picked) {
    std::string number;
    if (!ask_on_row(app, TextId::CLASS_ASK_TASK, RowInput::digits,
                    TASK_NUMBER_LENGTH, number))
      break;
    const int n = std::stoi(number);
    if (n >= 1 && n <= shown) picked = &tasks[n - 1];
  }
  screen.clear_all();
  return picked;
}

// The task's model into st.exercise.task; false when the server gives none or
// it holds no segment.
bool take_task(App& app, Session& s, const OpenTask& task) {
  std::string bytes;
  if (!task_model(s.http, s.token, task.name, bytes)) return false;
  WireModel model;
  try {
    read_model_bytes(bytes, model);
  } catch (const RunError&) {
    return false;
  }
  if (model.segment_count < 1) return false;
  app.st.exercise.task = model;
  app.st.exercise.task_name = task.name;
  app.st.exercise.check_level = static_cast<float>(task.level);
  s.task = task.name;
  return true;
}

bool start_class(App& app, Session& s, const std::string& asked) {
  if (!join(app, s)) return false;
  ReportAnswer ignored;
  send_waiting(s, {}, ignored);  // what an earlier run left
  s.retrier = std::make_unique<Retrier>(s.server, s.outbox.path());
  std::vector<OpenTask> tasks;
  if (!open_tasks(s.http, s.token, tasks)) {
    tell_on_row(app, text_of(app.st, TextId::CLASS_UNREACHABLE));
    return false;
  }
  if (tasks.empty()) {
    tell_on_row(app, text_of(app.st, TextId::CLASS_NO_OPEN_TASK));
    return false;
  }
  const OpenTask* task = pick_task(app, tasks, asked);
  if (!task) return false;
  if (!take_task(app, s, *task)) {
    tell_on_row(app, text_of(app.st, TextId::CLASS_NO_SUCH_TASK) + task->name);
    return false;
  }
  return true;
}

// The hand-in's fate on the bottom row, until a key; then the row as it was.
void tell_hand_in(App& app, const ReportAnswer& answer) {
  std::string message;
  if (answer.outcome == ReportOutcome::stored)
    message = text_of(app.st, TextId::CLASS_HANDED_IN);
  else if (answer.outcome == ReportOutcome::refused)
    message = text_of(app.st, TextId::CLASS_HAND_IN_REFUSED) + answer.reason;
  else
    message = text_of(app.st, TextId::CLASS_HAND_IN_QUEUED);
  disable_keys(app);
  tell_on_row(app, message);
  draw_menu(app);
  flush_keyboard(app);
  enable_keys(app);
}

void report(App& app, Session& s, ExerciseReport kind) {
  if (s.token.empty() || app.st.exercise.task_name.empty()) return;
  QueuedReport r;
  r.id = new_report_id();
  r.server = s.server;
  r.token = s.token;
  r.task = s.task;
  r.kind = kind == ExerciseReport::check ? "check" : "hand-in";
  r.model = base64_of(
      model_file_bytes(app.st.model, text_for(TextId::TITLE, Lang::JA)));
  ReportAnswer answer;
  if (s.outbox.add(r)) {
    send_waiting(s, r.id, answer);
  } else {
    // No outbox (no data folder): sent once, not kept.
    answer = send_report(s.http, r);
  }
  if (kind == ExerciseReport::hand_in) tell_hand_in(app, answer);
}

}  // namespace

void attach_class_client(App& app, const std::string& url,
                         const std::string& outbox_path) {
  auto session = std::make_shared<Session>(url, outbox_path);
  app.task_source = [session](App& a, const std::string& asked) {
    return start_class(a, *session, asked);
  };
  app.exercise_listener = [session](App& a, ExerciseReport kind) {
    report(a, *session, kind);
  };
}

}  // namespace wv::net
