// The comparison of a student's edges with a task's: a table of pairs with
// the counts of matched, missing and extra edges, then the placement of
// the edges handed back for display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "exercise/edge_compare.h"

namespace wv {
namespace {

using Edges = std::vector<Edge>;

// The default block of the program: 80 x 80 x 40 with one vertical edge
// cut off, 15 edges.
Edges cut_block() {
  const float top[5][2] = {{0, 80}, {40, 80}, {80, 40}, {80, 0}, {0, 0}};
  Edges e;
  for (int z : {40, 0}) {
    for (int i = 0; i < 5; ++i) {
      const int j = (i + 1) % 5;
      e.push_back(
          {{top[i][0], top[i][1], float(z)}, {top[j][0], top[j][1], float(z)}});
    }
  }
  for (const auto& c : top) e.push_back({{c[0], c[1], 40}, {c[0], c[1], 0}});
  return e;
}

Edges reversed(Edges e) {
  for (Edge& s : e) std::swap(s.a, s.b);
  return e;
}

Edges shuffled(Edges e) {
  std::mt19937 rng(7);
  std::shuffle(e.begin(), e.end(), rng);
  return e;
}

Edges moved(Edges e, float dx, float dy, float dz) {
  for (Edge& s : e) {
    s.a = {s.a.x + dx, s.a.y + dy, s.a.z + dz};
    s.b = {s.b.x + dx, s.b.y + dy, s.b.z + dz};
  }
  return e;
}

EdgePoint midpoint(const Edge& s) {
  return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2, (s.a.z + s.b.z) / 2};
}

// Every edge cut in two at its midpoint.
Edges halved(const Edges& e) {
  Edges out;
  for (const Edge& s : e) {
    out.push_back({s.a, midpoint(s)});
    out.push_back({midpoint(s), s.b});
  }
  return out;
}

Edges with(Edges e, const Edges& more) {
  e.insert(e.end(), more.begin(), more.end());
  return e;
}

Edges without_first(Edges e) {
  e.erase(e.begin());
  return e;
}

// A quarter circle of radius r in the XY plane as five segments, its
// angles computed with the given value of pi (the program's stored 3.14159
// or full precision, as another tool that made the task may have used).
Edges quarter_arc(double pi = 3.14159, double r = 40) {
  Edges e;
  auto at = [&](int i) {
    const double a = pi / 2 * i / 5;
    return EdgePoint{float(r * std::cos(a)), float(r * std::sin(a)), 20};
  };
  for (int i = 0; i < 5; ++i) e.push_back({at(i), at(i + 1)});
  return e;
}

// 1000 short parallel edges on a 10 x 10 x 10 lattice, no two on one line.
Edges lattice() {
  Edges e;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      for (int k = 0; k < 10; ++k)
        e.push_back({{i * 10.0f, j * 10.0f, k * 10.0f},
                     {i * 10.0f + 3, j * 10.0f + 4, k * 10.0f + 5}});
  return e;
}

struct Pair {
  const char* name;
  Edges task, student;
  std::size_t matched, missing, extra;
};

TEST(CompareEdges, TableOfPairs) {
  const Edges block = cut_block();
  const Edge stray{{0, 0, 0}, {80, 80, 40}};
  const Edge dot{{20, 20, 20}, {20, 20, 20}};
  const std::vector<Pair> pairs = {
      {"the same edges", block, block, 15, 0, 0},
      {"another order", block, shuffled(block), 15, 0, 0},
      {"reversed segments", block, reversed(block), 15, 0, 0},
      {"every edge split in two", block, halved(block), 15, 0, 0},
      {"split, reversed and shuffled", block, shuffled(reversed(halved(block))),
       15, 0, 0},
      {"overlapping pieces of the edges", block, with(halved(block), block), 15,
       0, 0},
      {"an extra edge", block, with(block, {stray}), 15, 0, 1},
      {"a missing edge", block, without_first(block), 14, 1, 0},
      {"translated in the cube", block, moved(block, 20, 0, 40), 15, 0, 0},
      {"translated by a fraction", block, moved(block, 0.005f, 20, 0), 15, 0,
       0},
      {"moved by more than the tolerance on one axis only", block,
       with(without_first(block), moved({block[0]}, 0.05f, 0, 0)), 14, 1, 1},
      {"zero-length segments count as nothing", block, with(block, {dot, dot}),
       15, 0, 0},
      {"a zero-length task segment counts as nothing", with(block, {dot}),
       block, 15, 0, 0},
      {"an arc against its five segments", quarter_arc(std::numbers::pi),
       shuffled(reversed(quarter_arc())), 5, 0, 0},
      {"an arc of another radius", quarter_arc(), quarter_arc(3.14159, 40.05),
       0, 5, 5},
      {"an arc against a chord",
       quarter_arc(),
       {{{40, 0, 20}, {0, 40, 20}}},
       0,
       5,
       1},
      {"nothing built yet", block, {}, 0, 15, 0},
      {"an edge one segment longer on its line",
       {{{0, 0, 0}, {40, 0, 0}}},
       {{{0, 0, 0}, {20, 0, 0}}, {{20, 0, 0}, {60, 0, 0}}},
       0,
       1,
       1},
      {"1000 against 1000", lattice(), shuffled(reversed(lattice())), 1000, 0,
       0},
      {"1000 against 999 and a stray", lattice(),
       with(without_first(shuffled(lattice())), {{{1, 1, 1}, {2, 9, 1}}}), 999,
       1, 1},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    const EdgeComparison r = compare_edges(p.task, p.student);
    EXPECT_EQ(r.matched.size(), p.matched);
    EXPECT_EQ(r.missing.size(), p.missing);
    EXPECT_EQ(r.extra.size(), p.extra);
    EXPECT_EQ(r.all_match(), p.missing == 0 && p.extra == 0);
  }
}

TEST(CanonicalEdges, CollinearPiecesMergeIntoTheirOutermostEnds) {
  // Given three pieces of the x axis that overlap or touch, drawn in both
  // directions, and one piece further on with a gap.
  const Edges pieces = {{{30, 0, 0}, {10, 0, 0}},
                        {{0, 0, 0}, {20, 0, 0}},
                        {{30, 0, 0}, {40, 0, 0}},
                        {{50, 0, 0}, {60, 0, 0}}};
  // When they are made canonical, then two edges remain: 0..40 and 50..60.
  Edges c = canonical_edges(pieces);
  ASSERT_EQ(c.size(), 2u);
  std::sort(c.begin(), c.end(), [](const Edge& a, const Edge& b) {
    return std::min(a.a.x, a.b.x) < std::min(b.a.x, b.b.x);
  });
  EXPECT_EQ(std::min(c[0].a.x, c[0].b.x), 0);
  EXPECT_EQ(std::max(c[0].a.x, c[0].b.x), 40);
  EXPECT_EQ(std::min(c[1].a.x, c[1].b.x), 50);
  EXPECT_EQ(std::max(c[1].a.x, c[1].b.x), 60);
}

TEST(CanonicalEdges, ParallelNeighboursAndCrossingLinesStaySeparate) {
  const Edges e = {{{0, 0, 0}, {40, 0, 0}},
                   {{0, 0.05f, 0}, {40, 0.05f, 0}},
                   {{20, -10, 0}, {20, 10, 0}},
                   {{0, 0, 0}, {40, 40, 0}}};
  EXPECT_EQ(canonical_edges(e).size(), 4u);
}

TEST(CompareEdges, MissingEdgesAreWhereTheyBelongInTheStudentsPlacement) {
  // Given the block built 20 mm further along X without its first edge,
  const Edges task = cut_block();
  const Edges student = moved(without_first(task), 20, 0, 0);
  // when compared, the missing edge is the task's first edge moved with it.
  const EdgeComparison r = compare_edges(task, student);
  ASSERT_EQ(r.missing.size(), 1u);
  const Edge want = moved({task[0]}, 20, 0, 0)[0];
  const Edge& got = r.missing[0];
  EXPECT_TRUE((same_point(got.a, want.a) && same_point(got.b, want.b)) ||
              (same_point(got.a, want.b) && same_point(got.b, want.a)));
}

TEST(CompareEdges, WithNothingBuiltTheTaskStaysWhereItWasMade) {
  const EdgeComparison r = compare_edges({{{20, 40, 60}, {40, 40, 60}}}, {});
  ASSERT_EQ(r.missing.size(), 1u);
  EXPECT_EQ(std::min(r.missing[0].a.x, r.missing[0].b.x), 20);
  EXPECT_EQ(r.missing[0].a.y, 40);
}

TEST(CompareModels, ReadsTheSegmentsOfBothModels) {
  WireModel task, student;
  task.segment_count = 1;
  task.model_x[2] = 40;
  student.segment_count = 2;
  student.model_x[1] = 20;  // 20..0 and 20..40: the same edge, split
  student.model_x[3] = 20;
  student.model_x[4] = 40;
  const EdgeComparison r = compare_models(task, student);
  EXPECT_EQ(r.matched.size(), 1u);
  EXPECT_TRUE(r.all_match());
}

}  // namespace
}  // namespace wv
