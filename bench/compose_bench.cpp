// Composing the monitor image: the shown graphics page with a full text
// plane over it (every cell written, plain and reverse video, single- and
// double-byte characters), as a backend does on every present and a dump
// does for its PNG.
#include <benchmark/benchmark.h>

#include "platform/compose.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"

namespace {

void fill_graphics(wv::Graphics& gfx) {
  gfx.set_viewport(20, 20, 620, 380);
  gfx.set_window(-320, -200, 320, 200);
  for (int i = 0; i < 200; ++i) {
    const float t = static_cast<float>(i);
    gfx.draw_line(-300 + 3 * t, -190, 300 - 3 * t, 190, 1 + i % 7);
  }
}

void fill_text(wv::TextScreen& text) {
  // Every cell written, in every colour: odd rows double-byte characters,
  // even rows single-byte ones.
  for (int row = 1; row <= wv::TEXT_ROWS; ++row) {
    const bool wide = row % 2 == 1;
    for (int column = 1; column <= wv::TEXT_COLUMNS; column += wide ? 2 : 1) {
      text.text_locate(row, column);
      text.text_color((row + column) % 16);
      text.text_print(wide ? "図" : "A");
    }
  }
}

void BM_ComposeFullScreen(benchmark::State& state) {
  wv::Graphics gfx;
  wv::TextScreen text;
  fill_graphics(gfx);
  fill_text(text);
  wv::RgbImage image;
  wv::compose_screen(gfx, text, image);  // loads the glyphs once
  for (auto _ : state) {
    wv::compose_screen(gfx, text, image);
    benchmark::DoNotOptimize(image.rgb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFullScreen)->Unit(benchmark::kMicrosecond);

void BM_ComposePageAlone(benchmark::State& state) {
  wv::Graphics gfx;
  fill_graphics(gfx);
  wv::RgbImage image;
  for (auto _ : state) {
    wv::compose_page(gfx, image);
    benchmark::DoNotOptimize(image.rgb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposePageAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
