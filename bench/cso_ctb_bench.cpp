// SPDX-License-Identifier: GPL-3.0-or-later
// CSO and CTB: the whole analysis and redraw with every channel up to 94
// active (129 766 triples of carriers, three products each), which runs
// between two keys. Channel 2 is the screen on start; channel 31 has the
// most products in its window (56 CSO, 3242 CTB).
#include <benchmark/benchmark.h>

#include "qd4/cso_ctb.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost cso_bench_host;

void redraw(benchmark::State& s, float channel) {
  runtime_start(&cso_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  CsoCtb p{};
  build_channel_plan(p, false);
  for (auto _ : s) {
    p.selected_channel = channel;
    p.highest_channel = 94;
    draw_cso_ctb(p);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
  s.counters["CTB"] = double(p.ctb_count);
}

void BM_CsoCtbHighest94Channel2(benchmark::State& s) { redraw(s, 2); }
BENCHMARK(BM_CsoCtbHighest94Channel2)->Unit(benchmark::kMicrosecond);

void BM_CsoCtbHighest94Channel31(benchmark::State& s) { redraw(s, 31); }
BENCHMARK(BM_CsoCtbHighest94Channel31)->Unit(benchmark::kMicrosecond);

}  // namespace
