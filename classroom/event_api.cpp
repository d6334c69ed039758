// The live events of a class: server-sent events, one per stored report,
// sent as soon as the store wakes this process (well within 2 s).
#include <chrono>
#include <deque>
#include <memory>
#include <set>

#include "classroom/api.h"
#include "classroom/grid.h"

namespace wv::cls {
namespace {

// A wait for new reports lasts at most this long, so that a closed
// connection or a stopping server is noticed.
constexpr int WAIT_MS = 1000;
// A comment line this often keeps proxies from closing a quiet stream.
constexpr auto KEEP_ALIVE = std::chrono::seconds(15);
// Reports are numbered when they are written but may commit out of order
// (PostgreSQL, several processes): numbers seen this recently are looked
// at again, the others are settled.
constexpr auto SETTLE_TIME = std::chrono::seconds(10);
constexpr int BATCH = 500;

struct Stream {
  std::string code;
  std::int64_t floor = 0;  // every report up to here was sent or never will be
  std::set<std::int64_t> sent;  // numbers above the floor already sent
  std::deque<std::pair<std::chrono::steady_clock::time_point, std::int64_t>>
      recent;
  std::chrono::steady_clock::time_point last_write =
      std::chrono::steady_clock::now();
  bool opened = false;
};

std::string event_text(const ReportRow& r) {
  const nlohmann::json e = {{"student", r.student},   {"task", r.task},
                            {"kind", r.kind},         {"matched", r.matched},
                            {"missing", r.missing},   {"extra", r.extra},
                            {"at", iso_time(r.at_ms)}};
  return "id: " + std::to_string(r.seq) + "\nevent: report\ndata: " +
         e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         "\n\n";
}

// Sends what is new; false when the connection is gone.
bool pump(ApiContext& c, Stream& s, httplib::DataSink& sink) {
  const auto now = std::chrono::steady_clock::now();
  if (!s.opened) {
    // At once, so that the listener knows the stream is open.
    static const std::string hello = ": open\n\n";
    if (!sink.write(hello.data(), hello.size())) return false;
    s.opened = true;
  }
  while (!s.recent.empty() && now - s.recent.front().first > SETTLE_TIME) {
    s.floor = std::max(s.floor, s.recent.front().second);
    s.recent.pop_front();
  }
  for (auto it = s.sent.begin(); it != s.sent.end() && *it <= s.floor;)
    it = s.sent.erase(it);
  for (const ReportRow& r : c.store.reports_after(s.code, s.floor, BATCH)) {
    if (s.sent.count(r.seq)) continue;
    const std::string text = event_text(r);
    if (!sink.write(text.data(), text.size())) return false;
    s.sent.insert(r.seq);
    s.recent.emplace_back(now, r.seq);
    s.last_write = now;
  }
  if (now - s.last_write > KEEP_ALIVE) {
    static const std::string ping = ": keep-alive\n\n";
    if (!sink.write(ping.data(), ping.size())) return false;
    s.last_write = now;
  }
  return true;
}

}  // namespace

void install_event_routes(ApiContext& c) {
  c.router.add("GET", "/api/classes/*/events",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 if (!class_of_path(c, a[0], res)) return;
                 auto stream = std::make_shared<Stream>();
                 stream->code = a[0];
                 // A page that reconnects says where it was.
                 const std::string last = req.get_header_value("Last-Event-ID");
                 stream->floor =
                     last.empty()
                         ? c.store.last_seq()
                         : std::max<std::int64_t>(0, std::atoll(last.c_str()));
                 res.set_header("X-Accel-Buffering", "no");
                 res.set_chunked_content_provider(
                     "text/event-stream",
                     [&c, stream](std::size_t, httplib::DataSink& sink) {
                       if (c.stopping) {
                         sink.done();
                         return true;
                       }
                       const std::int64_t seen = c.store.last_seq();
                       if (!pump(c, *stream, sink)) return false;
                       c.store.wait_for_reports(seen, WAIT_MS);
                       return true;
                     });
               });
}

}  // namespace wv::cls
