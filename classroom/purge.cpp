/*
 * Purges the store once in the constructor and then after each interval on a thread of its own,
 * until the destructor sets stopping_ and joins it; a StoreError is logged and does not end the
 * purging.
 */
#include "classroom/purge.h"

#include <cstdio>

#include "classroom/api.h"

namespace wv::cls {

int purge_stale(Store& store, std::int64_t now_ms) {
  try {
    return store.purge(now_ms, now_ms - FAILURE_WINDOW_MS);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "wireview-class: cannot purge old records: %s\n",
                 e.what());
    return 0;
  }
}

Purger::Purger(Store& store, std::function<std::int64_t()> now_ms,
               std::chrono::milliseconds interval) {
  purge_stale(store, now_ms());
  thread_ = std::thread([this, &store, now_ms, interval] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
      // Unlocked while the store works, so the destructor can set stopping_ meanwhile.
      lock.unlock();
      purge_stale(store, now_ms());
      lock.lock();
    }
  });
}

Purger::~Purger() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

}  // namespace wv::cls
