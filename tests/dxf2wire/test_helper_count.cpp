#include <gtest/gtest.h>
#include <sched.h>

#include "dxf2wire/lines/helper_count.h"

namespace wv {
namespace {

// The processors this process may use, narrowed to the first n of them
// for the life of the object (as taskset -c does from outside).
class NarrowedAffinity {
 public:
  explicit NarrowedAffinity(int n) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    int kept = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && kept < n; ++cpu) {
      if (!CPU_ISSET(cpu, &saved_)) continue;
      CPU_SET(cpu, &narrowed);
      ++kept;
    }
    ok_ = kept == n && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
  }
  ~NarrowedAffinity() { sched_setaffinity(0, sizeof saved_, &saved_); }
  bool ok() const { return ok_; }

 private:
  cpu_set_t saved_;
  bool ok_ = false;
};

TEST(HelperCount, FollowsTheProcessorsTheProcessMayUse) {
  // n allowed processors: n - 1 helpers beside the main thread, one on
  // one or two processors, never more than the pass's limit.
  struct Case {
    int processors;
    unsigned limit;
    unsigned helpers;
  };
  for (const Case& c : {Case{1, 6, 1}, Case{2, 6, 1}, Case{3, 6, 2},
                        Case{4, 2, 2}, Case{8, 6, 6}}) {
    NarrowedAffinity narrowed(c.processors);
    if (!narrowed.ok()) continue;  // the machine has fewer
    SCOPED_TRACE(c.processors);
    EXPECT_EQ(usable_processors(), static_cast<unsigned>(c.processors));
    EXPECT_EQ(helper_count(c.limit), c.helpers);
  }
}

}  // namespace
}  // namespace wv
