// SPDX-License-Identifier: GPL-3.0-or-later
// Group delay: one redraw of both traces, 637 columns each erased over 440
// pixels, at the entry values and at the longest burst and slowest channel.
#include <benchmark/benchmark.h>

#include "qd1/group_delay.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost group_delay_host;

void BM_GroupDelayRedraw(benchmark::State& s) {
  runtime_start(&group_delay_host, {}, 1.0);
  const GroupDelay g = s.range(0) == 0 ? group_delay_entry : GroupDelay{0.005f, 320, 20};
  for (auto _ : s) draw_group_delay(g);
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_GroupDelayRedraw)->Arg(0)->Arg(1)->ArgName("longest");

}  // namespace
