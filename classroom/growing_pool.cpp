/*
 * Runs queued jobs on threads that are added when too few are idle, up to a limit, and that live
 * until shutdown. The queue, the idle count and the thread list change only under one mutex, while
 * jobs run outside it. Shutdown lets the workers empty the queue before it joins them.
 */
#include "classroom/growing_pool.h"

namespace wv::cls {

GrowingPool::GrowingPool(std::size_t first, std::size_t limit) : limit_(limit) {
  std::lock_guard lock(mutex_);
  while (threads_.size() < first && threads_.size() < limit_) start_thread();
}

GrowingPool::~GrowingPool() { shutdown(); }

void GrowingPool::start_thread() {
  threads_.emplace_back([this] { work(); });
}

void GrowingPool::enqueue(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    // A job that comes after shutdown is dropped without being run.
    if (shutdown_) return;
    jobs_.push_back(std::move(fn));
    // Every idle thread has a job waiting already: one more thread.
    if (idle_ < jobs_.size() && threads_.size() < limit_) start_thread();
  }
  ready_.notify_one();
}

void GrowingPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    if (shutdown_ && threads_.empty()) return;
    shutdown_ = true;
    // Taken out under the lock but joined after its release, because a worker needs the mutex to
    // leave its loop.
    threads.swap(threads_);
  }
  ready_.notify_all();
  for (std::thread& t : threads) t.join();
}

std::size_t GrowingPool::threads() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void GrowingPool::work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      ready_.wait(lock, [this] { return shutdown_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // shut down with nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace wv::cls
