// The fitted window picture: the composed 640 x 400 picture scaled sharp
// to the picture's size on common screens (a projector's 1024 x 640, a
// laptop's 1229 x 768, full HD's 1728 x 1080), whole as during a spin and
// for one changed text cell. Beside them, in the same run, what a frame
// costs anyway at that size: a copy of the window's pixels (SDL's 1:1
// copy of the texture into the window).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/machine/graphics.h"
#include "platform/sdl/picture_layout.h"
#include "platform/sdl/sharp_scaler.h"

namespace {

constexpr int SCREENS[][2] = {{1024, 768}, {1366, 768}, {1920, 1080}};

std::vector<std::uint32_t> picture() {
  static const std::uint32_t colours[] = {0x000000, 0x0000FF, 0xFF0000,
                                          0xFF00FF, 0x00FF00, 0x00FFFF,
                                          0xFFFF00, 0xFFFFFF};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(wv::SCREEN_WIDTH) *
                                    wv::SCREEN_HEIGHT);
  std::mt19937 random(3);
  for (auto& p : pixels) p = colours[random() % 8];
  return pixels;
}

struct Fitted {
  wv::PictureLayout layout;
  wv::SharpScaler scaler;
  std::vector<std::uint32_t> source = picture();
  std::vector<std::uint32_t> out;

  explicit Fitted(int screen) {
    layout = wv::fit_layout(SCREENS[screen][0], SCREENS[screen][1]);
    scaler.set_size(wv::SCREEN_WIDTH, wv::SCREEN_HEIGHT, layout.w, layout.h,
                    layout.prescale);
    out.resize(static_cast<std::size_t>(layout.w) * layout.h);
  }
  void scale(const wv::PixelRect& part) {
    scaler.scale(
        source.data(), wv::SCREEN_WIDTH, part,
        out.data() + static_cast<std::size_t>(part.y) * layout.w + part.x,
        layout.w);
  }
};

void label(benchmark::State& state, const wv::PictureLayout& layout) {
  state.SetLabel(std::to_string(layout.w) + "x" + std::to_string(layout.h) +
                 " through " + std::to_string(layout.prescale));
}

// Every pixel again: a new frame of graphics.
void BM_SharpScaleWhole(benchmark::State& state) {
  Fitted fitted(static_cast<int>(state.range(0)));
  const wv::PixelRect all{0, 0, fitted.layout.w, fitted.layout.h};
  for (auto _ : state) {
    fitted.scale(all);
    benchmark::DoNotOptimize(fitted.out.data());
    benchmark::ClobberMemory();
  }
  label(state, fitted.layout);
}
BENCHMARK(BM_SharpScaleWhole)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One 8 x 16 text cell changed.
void BM_SharpScaleOneCell(benchmark::State& state) {
  Fitted fitted(static_cast<int>(state.range(0)));
  const wv::PixelRect part = fitted.scaler.affected({488, 352, 8, 16});
  for (auto _ : state) {
    fitted.scale(part);
    benchmark::DoNotOptimize(fitted.out.data());
    benchmark::ClobberMemory();
  }
  label(state, fitted.layout);
}
BENCHMARK(BM_SharpScaleOneCell)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

// The weights of a new size (a window resized).
void BM_SharpScalerSetSize(benchmark::State& state) {
  const wv::PictureLayout layout =
      wv::fit_layout(SCREENS[state.range(0)][0], SCREENS[state.range(0)][1]);
  wv::SharpScaler scaler;
  for (auto _ : state) {
    scaler.set_size(wv::SCREEN_WIDTH, wv::SCREEN_HEIGHT, layout.w, layout.h,
                    layout.prescale);
    benchmark::ClobberMemory();
  }
  label(state, layout);
}
BENCHMARK(BM_SharpScalerSetSize)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

// The floor: the window's pixels copied once, as SDL copies the texture.
void BM_CopyWindow(benchmark::State& state) {
  const int w = SCREENS[state.range(0)][0], h = SCREENS[state.range(0)][1];
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  std::vector<std::uint32_t> from(pixels, 0x00FF00), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_CopyWindow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
