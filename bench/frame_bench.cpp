// One frame of the wireframe: transform_view + draw_frame on the software
// pages (headless backend, no window), for the default solid and for a full
// model of 1000 segments.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/model_measures.h"
#include "platform/headless/headless_backend.h"
#include "shell/startup.h"
#include "view/projection.h"

namespace {

void set_up(wv::App& app) { app.sys.gfx.set_viewport(20, 20, 620, 380); }

void full_model(wv::State& st) {
  // 1000 long segments on a sphere-like cage of radius 80 around
  // (80, 80, 80): about 100 000 pixels a frame, a hard case.
  st.model.segment_count = wv::MAX_SEGMENTS;
  for (int k = 1; k <= wv::MAX_SEGMENTS; ++k) {
    float a = 0.037f * k, b = 0.011f * k;
    st.model.model_x[2 * k - 1] = 80 + 80 * std::cos(a) * std::cos(b);
    st.model.model_y[2 * k - 1] = 80 + 80 * std::sin(a) * std::cos(b);
    st.model.model_z[2 * k - 1] = 80 + 80 * std::sin(b);
    st.model.model_x[2 * k] = 80 + 80 * std::cos(a + 0.5f);
    st.model.model_y[2 * k] = 80 + 80 * std::sin(a + 0.5f);
    st.model.model_z[2 * k] = 80;
  }
  wv::recompute_centre(st);
}

void full_model_of_arcs(wv::State& st) {
  // 1000 segments as a student's model has them: 200 quarter circles of
  // five segments each, radius 10..90 mm, on stacked planes of a 100 mm cube.
  st.model.segment_count = wv::MAX_SEGMENTS;
  int point = 1;
  for (int arc = 0; arc < 200; ++arc) {
    const float r = 10.0f + 10.0f * static_cast<float>(arc % 9);
    const float z = static_cast<float>(arc / 2);
    const float q = 1.5708f * static_cast<float>(arc % 4);
    for (int i = 0; i < 5; ++i) {
      for (int end = 0; end < 2; ++end, ++point) {
        const float a = q + 0.314159f * static_cast<float>(i + end);
        st.model.model_x[point] = 50 + r * std::cos(a);
        st.model.model_y[point] = 50 + r * std::sin(a);
        st.model.model_z[point] = z;
      }
    }
  }
  wv::recompute_centre(st);
}

// Frames of a spin: one 5-degree step, transform_view and draw_frame.
void spin_frames(benchmark::State& state, void (*load)(wv::State&),
                 float zoom) {
  wv::HeadlessBackend backend;
  wv::Platform platform(backend, {});
  auto app = std::make_unique<wv::App>(platform);
  load(app->st);
  set_up(*app);
  app->st.view.zoom = zoom;
  for (auto _ : state) {
    app->st.view.yaw = app->st.view.yaw >= 355 ? 0 : app->st.view.yaw + 5;
    wv::transform_view(*app);
    wv::draw_frame(*app);
  }
}

void BM_FrameDefaultSolid(benchmark::State& state) {
  spin_frames(state, wv::load_default_solid, 2.875f);
}
BENCHMARK(BM_FrameDefaultSolid);

void BM_FrameFullModel(benchmark::State& state) {
  spin_frames(state, full_model, 1.4f);
}
BENCHMARK(BM_FrameFullModel);

void BM_FrameFullModelOfArcs(benchmark::State& state) {
  spin_frames(state, full_model_of_arcs, 2.3f);
}
BENCHMARK(BM_FrameFullModelOfArcs);

}  // namespace

BENCHMARK_MAIN();
