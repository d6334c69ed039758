// The solid behind a 1000-segment wireframe: finding its faces (target:
// under 20 ms) and the hidden-line removal of one view (under 2 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "solid/faces.h"
#include "solid/hidden_lines.h"

namespace {

void add_box(std::vector<wv::Seg3>& s, wv::Vec3 lo, wv::Vec3 hi) {
  for (double y : {lo.y, hi.y})
    for (double z : {lo.z, hi.z}) s.push_back({{lo.x, y, z}, {hi.x, y, z}});
  for (double x : {lo.x, hi.x})
    for (double z : {lo.z, hi.z}) s.push_back({{x, lo.y, z}, {x, hi.y, z}});
  for (double x : {lo.x, hi.x})
    for (double y : {lo.y, hi.y}) s.push_back({{x, y, lo.z}, {x, y, hi.z}});
}

// A plate 200 x 200, 20 thick, with 9 x 9 square holes through it: 984
// segments, 330 faces.
std::vector<wv::Seg3> perforated_plate() {
  std::vector<wv::Seg3> s;
  add_box(s, {0, 0, 0}, {200, 200, 20});
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      add_box(s, {10.0 + 20 * i, 10.0 + 20 * j, 0},
              {20.0 + 20 * i, 20.0 + 20 * j, 20});
  return s;
}

// A cylinder of 333 chords a circle, a side line at every chord's end:
// 999 segments, 335 faces.
std::vector<wv::Seg3> cylinder() {
  constexpr int CHORDS = 333;
  std::vector<wv::Seg3> s;
  auto at = [](int i, double y) {
    const double a = 2 * M_PI * i / CHORDS;
    return wv::Vec3{50 + 40 * std::cos(a), y, 50 + 40 * std::sin(a)};
  };
  for (int i = 0; i < CHORDS; ++i) {
    s.push_back({at(i, 0), at(i + 1, 0)});
    s.push_back({at(i, 60), at(i + 1, 60)});
    s.push_back({at(i, 0), at(i, 60)});
  }
  return s;
}

// The cylinder with side lines at the quarters only: the facets between
// them are found from the arcs.
std::vector<wv::Seg3> cylinder_of_arcs() {
  constexpr int CHORDS = 499;
  std::vector<wv::Seg3> s;
  auto at = [](int i, double y) {
    const double a = 2 * M_PI * i / CHORDS;
    return wv::Vec3{50 + 40 * std::cos(a), y, 50 + 40 * std::sin(a)};
  };
  for (int i = 0; i < CHORDS; ++i) {
    s.push_back({at(i, 0), at(i + 1, 0)});
    s.push_back({at(i, 60), at(i + 1, 60)});
  }
  for (int i = 0; i < CHORDS; i += CHORDS / 4)
    s.push_back({at(i, 0), at(i, 60)});
  return s;
}

std::vector<wv::Seg3> model_of(int which) {
  return which == 0   ? perforated_plate()
         : which == 1 ? cylinder()
                      : cylinder_of_arcs();
}

void BM_find_faces(benchmark::State& state) {
  const auto model = model_of(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(wv::find_faces(model));
  const auto found = wv::find_faces(model);
  state.counters["segments"] = static_cast<double>(model.size());
  state.counters["faces"] = static_cast<double>(found.faces.size());
  state.counters["undecided"] = static_cast<double>(found.undecided.size());
}
BENCHMARK(BM_find_faces)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The isometric view: every face seen at a slant, the most work.
void BM_hidden_lines_one_view(benchmark::State& state) {
  const auto found = wv::find_faces(model_of(static_cast<int>(state.range(0))));
  const double yaw = M_PI / 4, pitch = 35 * M_PI / 180;
  const wv::ViewFrame iso{{std::cos(yaw), 0, -std::sin(yaw)},
                          {-std::sin(yaw) * std::sin(pitch), std::cos(pitch),
                           -std::cos(yaw) * std::sin(pitch)},
                          {std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                           std::cos(yaw) * std::cos(pitch)}};
  for (auto _ : state) benchmark::DoNotOptimize(wv::view_pieces(found, iso));
}
BENCHMARK(BM_hidden_lines_one_view)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
