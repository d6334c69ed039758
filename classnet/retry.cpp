/*
 * Empties the outbox for one server from a background thread, one pass per interval, until the
 * Retrier is destroyed.
 */
#include "classnet/retry.h"

#include "classnet/class_api.h"
#include "classnet/http.h"

namespace wv::net {

int send_waiting_reports(const std::string& server, Outbox& outbox) {
  int answered = 0;
  HttpClient http(server);
  for (const QueuedReport& report : outbox.all()) {
    if (report.server != server) continue;  // another server's, kept
    if (send_report(http, report).outcome == ReportOutcome::later) break;
    outbox.remove(report.id);
    ++answered;
  }
  return answered;
}

Retrier::Retrier(std::string server, std::string outbox_path,
                 std::chrono::milliseconds interval) {
  thread_ = std::thread([this, server = std::move(server),
                         path = std::move(outbox_path), interval] {
    Outbox outbox(path);
    std::unique_lock lock(mutex_);
    // Waits first, so the first pass comes after one interval; a true result means stopping.
    while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
      // Sending can take seconds; the destructor must be able to set stopping_ meanwhile, though
      // its join still waits for the pass to end.
      lock.unlock();
      send_waiting_reports(server, outbox);
      lock.lock();
    }
  });
}

Retrier::~Retrier() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

}  // namespace wv::net
