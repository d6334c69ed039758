// The exercise check: a full student model (1000 segments) against a full
// task (1000 segments), as pressing K compares them. One frame is 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "exercise/edge_compare.h"

namespace {

using wv::Edge;

// 1000 edges as a busy solid has them: 200 quarter circles of five
// segments, and a second case of 1000 grid edges of 20 mm, many of them on
// shared lines (the collinear merge has the most to do there).
std::vector<Edge> arcs() {
  std::vector<Edge> e;
  for (int arc = 0; arc < 200; ++arc) {
    const float r = 10.0f + 10.0f * static_cast<float>(arc % 9);
    const float z = static_cast<float>(arc / 2);
    const float q = 1.5708f * static_cast<float>(arc % 4);
    for (int i = 0; i < 5; ++i) {
      auto at = [&](int k) {
        const float a = q + 0.314159f * static_cast<float>(k);
        return wv::EdgePoint{50 + r * std::cos(a), 50 + r * std::sin(a), z};
      };
      e.push_back({at(i), at(i + 1)});
    }
  }
  return e;
}

std::vector<Edge> grid_edges() {
  std::vector<Edge> e;
  for (int n = 0; e.size() < 1000; ++n) {
    const float i = 20.0f * (n % 6), j = 20.0f * (n / 6 % 6),
                k = 20.0f * (n / 36 % 6);
    const int axis = n / 216 % 3;
    e.push_back({{i, j, k},
                 {i + (axis == 0 ? 20 : 0), j + (axis == 1 ? 20 : 0),
                  k + (axis == 2 ? 20 : 0)}});
  }
  return e;
}

std::vector<Edge> student_of(std::vector<Edge> e) {
  std::mt19937 rng(3);
  std::shuffle(e.begin(), e.end(), rng);
  for (Edge& s : e) {
    std::swap(s.a, s.b);
    s.a.x += 20;
    s.b.x += 20;
  }
  return e;
}

void check(benchmark::State& state, const std::vector<Edge>& task) {
  const std::vector<Edge> student = student_of(task);
  for (auto _ : state) {
    benchmark::DoNotOptimize(wv::compare_edges(task, student));
  }
}

void BM_Check1000ArcSegments(benchmark::State& state) { check(state, arcs()); }
void BM_Check1000GridSegments(benchmark::State& state) {
  check(state, grid_edges());
}

}  // namespace

BENCHMARK(BM_Check1000ArcSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check1000GridSegments)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
