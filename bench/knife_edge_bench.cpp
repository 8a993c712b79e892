// SPDX-License-Identifier: GPL-3.0-or-later
// Knife edge: one pass of the screen (texts, boxes, figures, the obstacle
// erased and redrawn, the first Fresnel zone point by point) as a key press
// causes it.
#include <benchmark/benchmark.h>

#include "qd3/knife_edge.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost knife_edge_bench_host;

void BM_KnifeEdgePass(benchmark::State& s) {
  runtime_start(&knife_edge_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  KnifeEdge link = {1000, 10, 5, 0};
  for (auto _ : s) {
    // The obstacle rises step by step: every pass moves it.
    link.height = link.height < 40 ? link.height + 1 : -40;
    knife_edge_pass(link);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}
BENCHMARK(BM_KnifeEdgePass);

}  // namespace
