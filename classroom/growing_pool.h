// The server's threads: cpp-httplib gives every connection a thread of its
// task queue for as long as the connection lasts, and a teacher's live grid
// (server-sent events) lasts the whole lesson. A fixed pool would let open
// grids take every thread and leave the students' requests waiting; this
// queue starts a new thread whenever none is idle, up to a limit far above
// a school's number of connections, and keeps its threads for the next.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace wv::cls {

class GrowingPool : public httplib::TaskQueue {
 public:
  // first: threads started at once; limit: at most this many.
  GrowingPool(std::size_t first, std::size_t limit);
  ~GrowingPool() override;
  GrowingPool(const GrowingPool&) = delete;
  GrowingPool& operator=(const GrowingPool&) = delete;

  void enqueue(std::function<void()> fn) override;
  // Runs what was queued, then ends the threads.
  void shutdown() override;

  std::size_t threads() const;

 private:
  void start_thread();  // with mutex_ held
  void work();

  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool shutdown_ = false;
};

}  // namespace wv::cls
