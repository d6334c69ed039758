// How many helper threads a threaded pass of the converter starts: one
// fewer than the processors this process may run on (its CPU affinity, as
// taskset or a container's CPU set gives it, not the machine's count),
// at least one and at most max_helpers. On one or two processors one
// helper works beside the main thread.
#pragma once

#include <sched.h>

#include <thread>

namespace wv {

inline unsigned usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

inline unsigned helper_count(unsigned max_helpers) {
  const unsigned cores = usable_processors();
  if (cores <= 2) return 1;
  return cores - 1 > max_helpers ? max_helpers : cores - 1;
}

}  // namespace wv
