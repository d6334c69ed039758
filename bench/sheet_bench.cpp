// The printable drawing of a full model (1000 segments): laying out the
// sheet, and the whole PDF through cairo.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/cairo/cairo_sheet.h"
#include "drawing/sheet.h"

namespace {

// 1000 segments of a helix-like spring: few of them coincide in a view.
std::vector<wv::Segment3d> full_model() {
  std::vector<wv::Segment3d> model;
  for (int k = 0; k < 1000; ++k) {
    const double a = k * 0.1, b = (k + 1) * 0.1;
    model.push_back(
        {{50 + 40 * std::cos(a), k * 0.1, 50 + 40 * std::sin(a)},
         {50 + 40 * std::cos(b), (k + 1) * 0.1, 50 + 40 * std::sin(b)}});
  }
  return model;
}

void BM_make_sheet(benchmark::State& state) {
  const auto model = full_model();
  wv::SheetOptions options;
  options.dimensions = true;
  options.grid = true;
  for (auto _ : state) {
    wv::Sheet sheet;
    std::string error;
    benchmark::DoNotOptimize(wv::make_sheet(model, options, sheet, error));
  }
}
BENCHMARK(BM_make_sheet)->Unit(benchmark::kMillisecond);

void BM_sheet_pdf(benchmark::State& state) {
  const auto model = full_model();
  wv::SheetOptions options;
  options.dimensions = true;
  options.grid = true;
  options.model_name = "ばね";
  for (auto _ : state) {
    wv::Sheet sheet;
    std::string error, bytes;
    wv::make_sheet(model, options, sheet, error);
    wv::render_sheet(sheet, wv::RenderFormat::pdf, "ばね", bytes, error);
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(BM_sheet_pdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
