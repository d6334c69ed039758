// The outbox sent again while the program runs: a report the server did
// not answer goes as soon as the server answers again, also when the
// student presses no other key (the page's outbox does the same). Its own
// thread and connection; the server stores a report once whichever sender
// it comes from first.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "classnet/outbox.h"

namespace wv::net {

constexpr std::chrono::milliseconds RETRY_INTERVAL = std::chrono::seconds(5);

// Sends what waits in the outbox for `server`, oldest first, until the
// server stops answering; returns how many reports it answered.
int send_waiting_reports(const std::string& server, Outbox& outbox);

class Retrier {
 public:
  Retrier(std::string server, std::string outbox_path,
          std::chrono::milliseconds interval = RETRY_INTERVAL);
  ~Retrier();
  Retrier(const Retrier&) = delete;
  Retrier& operator=(const Retrier&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace wv::net
