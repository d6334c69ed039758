// The records that only grow otherwise: expired teacher sessions and failed
// logins and joins older than the rate limit's window, removed at start and
// then at every interval while the server runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "classroom/store.h"

namespace wv::cls {

constexpr std::chrono::milliseconds PURGE_INTERVAL = std::chrono::minutes(10);

// One purge now; a database failure is reported on standard error and
// left for the next one. How many rows went.
int purge_stale(Store& store, std::int64_t now_ms);

// Purges at once and then every interval, on a thread of its own, until
// destroyed.
class Purger {
 public:
  Purger(Store& store, std::function<std::int64_t()> now_ms,
         std::chrono::milliseconds interval = PURGE_INTERVAL);
  ~Purger();
  Purger(const Purger&) = delete;
  Purger& operator=(const Purger&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace wv::cls
