// Composing the monitor image: the shown graphics page with a full text
// plane over it (every cell written, plain and reverse video, single- and
// double-byte characters), as a dump does for its PNG (compose_screen) and
// the window does for a new frame (FrameComposer, 32-bit pixels). Beside
// them, in the same run, what the window's composition is measured
// against: a plain 32-bit palette lookup of the page into XRGB8888, and a
// copy of the same bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/machine/compose.h"
#include "platform/machine/graphics.h"
#include "platform/machine/text_screen.h"
#include "platform/presentation/frame_composer.h"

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

constexpr std::array<std::uint32_t, 8> XRGB = {0x000000, 0x0000FF, 0x00FF00,
                                               0x00FFFF, 0xFF0000, 0xFF00FF,
                                               0xFFFF00, 0xFFFFFF};
constexpr std::size_t PIXELS =
    static_cast<std::size_t>(wv::SCREEN_WIDTH) * wv::SCREEN_HEIGHT;

// The reference: every pixel of the page through the eight-colour table.
void BM_LookupLoopXrgb(benchmark::State& state) {
  wv::Graphics gfx;
  fill_graphics(gfx);
  std::vector<std::uint32_t> out(PIXELS);
  for (auto _ : state) {
    const std::uint8_t* page = gfx.page_pixels(gfx.shown_page());
    benchmark::DoNotOptimize(page);
    for (std::size_t i = 0; i < PIXELS; ++i) out[i] = XRGB[page[i] & 7];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LookupLoopXrgb)->Unit(benchmark::kMicrosecond);

// The same through a table over every byte value (no mask per pixel).
void BM_LookupLoopXrgbByteTable(benchmark::State& state) {
  wv::Graphics gfx;
  fill_graphics(gfx);
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = XRGB[i & 7];
  std::vector<std::uint32_t> out(PIXELS);
  for (auto _ : state) {
    const std::uint8_t* page = gfx.page_pixels(gfx.shown_page());
    benchmark::DoNotOptimize(page);
    for (std::size_t i = 0; i < PIXELS; ++i) out[i] = table[page[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LookupLoopXrgbByteTable)->Unit(benchmark::kMicrosecond);

void BM_CopyXrgb(benchmark::State& state) {
  std::vector<std::uint32_t> from(PIXELS, 0x00FF00), to(PIXELS);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), PIXELS * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyXrgb)->Unit(benchmark::kMicrosecond);

// A new frame of graphics under an unchanged text plane, as during a spin:
// two pages of the same picture shown in turn, so every update composes
// the whole screen.
void compose_frames(benchmark::State& state, bool full_text) {
  wv::Graphics a, b;
  fill_graphics(a);
  fill_graphics(b);
  wv::TextScreen text;
  if (full_text) fill_text(text);
  wv::FrameComposer composer(XRGB);
  composer.update(a, text);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    benchmark::DoNotOptimize(composer.update(flip ? b : a, text));
    benchmark::ClobberMemory();
  }
}

void BM_FrameComposerFullText(benchmark::State& state) {
  compose_frames(state, true);
}
BENCHMARK(BM_FrameComposerFullText)->Unit(benchmark::kMicrosecond);

void BM_FrameComposerEmptyText(benchmark::State& state) {
  compose_frames(state, false);
}
BENCHMARK(BM_FrameComposerEmptyText)->Unit(benchmark::kMicrosecond);

// One text cell changes, the graphics do not (the spin arrow, a read-out).
void BM_FrameComposerOneCell(benchmark::State& state) {
  wv::Graphics gfx;
  fill_graphics(gfx);
  wv::TextScreen text;
  fill_text(text);
  wv::FrameComposer composer(XRGB);
  composer.update(gfx, text);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    text.text_locate(23, 62);
    text.text_print(flip ? "B" : "C");
    benchmark::DoNotOptimize(composer.update(gfx, text));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameComposerOneCell)->Unit(benchmark::kMicrosecond);

// Nothing changed: the check an idle present makes.
void BM_FrameComposerNoChange(benchmark::State& state) {
  wv::Graphics gfx;
  fill_graphics(gfx);
  wv::TextScreen text;
  fill_text(text);
  wv::FrameComposer composer(XRGB);
  composer.update(gfx, text);
  for (auto _ : state) benchmark::DoNotOptimize(composer.update(gfx, text));
}
BENCHMARK(BM_FrameComposerNoChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
