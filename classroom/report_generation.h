// A counter of stored reports that threads can wait on: the event streams
// read it, then sleep until a store moves it on (or their time is up).
// Both databases keep one; PostgreSQL moves it for every process's
// commit through LISTEN/NOTIFY, SQLite after its writer's batch.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace wv::cls {

class ReportGeneration {
 public:
  std::uint64_t value() {
    std::lock_guard g(mutex_);
    return generation_;
  }
  // Until the counter differs from seen, or timeout_ms passed.
  void wait(std::uint64_t seen, int timeout_ms) {
    std::unique_lock g(mutex_);
    changed_.wait_for(g, std::chrono::milliseconds(timeout_ms),
                      [&] { return generation_ != seen; });
  }
  void advance() {
    std::lock_guard g(mutex_);
    ++generation_;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
};

}  // namespace wv::cls
