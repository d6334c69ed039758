// The set that keeps each edge of an --all-entities conversion once,
// against a plain std::set of the edges in a canonical form written here:
// -0 as 0, the end point that compares smaller (x, then y, then z) first.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "dxf2wire/entities/edge_set.h"

namespace wv {
namespace {

using Edge = std::array<float, 6>;

Edge canonical(const float (&e)[6]) {
  Edge c;
  for (int i = 0; i < 6; ++i) c[i] = e[i] == 0 ? 0.0f : e[i];
  const std::array<float, 3> a{c[0], c[1], c[2]}, b{c[3], c[4], c[5]};
  if (b < a) {
    std::copy(b.begin(), b.end(), c.begin());
    std::copy(a.begin(), a.end(), c.begin() + 3);
  }
  return c;
}

TEST(EdgeSet, KeepsEachEdgeOnceInEitherDirection) {
  // Coordinates from a small range, so that edges repeat, reversed and
  // with -0, past several growths of the table.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-6, 6);
  EdgeSet set;
  std::set<Edge> reference;
  for (int n = 0; n < 300000; ++n) {
    float e[6];
    for (float& v : e) v = static_cast<float>(coordinate(random)) * 0.5f;
    if (n % 5 == 0) e[n % 6] = -0.0f;
    if (n % 3 == 0) std::swap_ranges(e, e + 3, e + 3);
    const bool is_new = reference.insert(canonical(e)).second;
    ASSERT_EQ(set.insert(e), is_new) << n;
  }
  EXPECT_EQ(set.size(), reference.size());
  EXPECT_GT(reference.size(), 100000u);
}

TEST(EdgeSet, HoldsItsCapacityOfDifferentEdges) {
  EdgeSet set;
  for (std::uint64_t i = 0; i < EdgeSet::CAPACITY; ++i) {
    const float x = static_cast<float>(i);
    const float e[6] = {x, 0, 0, x, 1, 0};
    ASSERT_TRUE(set.insert(e)) << i;
  }
  for (std::uint64_t i = 0; i < EdgeSet::CAPACITY; i += 997) {
    const float x = static_cast<float>(i);
    const float reversed[6] = {x, 1, 0, x, 0, 0};
    ASSERT_FALSE(set.insert(reversed)) << i;
  }
  EXPECT_EQ(set.size(), EdgeSet::CAPACITY);
}

}  // namespace
}  // namespace wv
