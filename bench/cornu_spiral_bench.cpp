// SPDX-License-Identifier: GPL-3.0-or-later
// Cornu spiral: the limit point (5000 phasors, computed on entry) and a whole
// drawing of both arms with the amplitude plot, without the pauses.
#include <benchmark/benchmark.h>

#include "qd3/cornu_spiral.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost bench_host;

void BM_CornuLimitPoint(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(cornu::limit_point());
}
BENCHMARK(BM_CornuLimitPoint);

void BM_CornuDrawing(benchmark::State& s) {
  runtime_start(&bench_host, {}, 1.0);
  const cornu::Point e = cornu::limit_point();
  const float y0 = 480 - e.y;
  for (auto _ : s) {
    cornu::draw_frame(e);
    cornu::Point p = cornu::walk({319.5f, 240}, cornu::arm_elements, -1);
    for (int k = cornu::arm_elements; k >= 1; --k) cornu::draw_step(k, p, e, y0, -1);
    p = {320.5f, 240};
    for (int k = 1; k <= cornu::arm_elements; ++k) benchmark::DoNotOptimize(cornu::draw_step(k, p, e, y0, +1));
  }
}
BENCHMARK(BM_CornuDrawing);

}  // namespace
