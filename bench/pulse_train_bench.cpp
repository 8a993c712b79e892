// SPDX-License-Identifier: GPL-3.0-or-later
// Pulse train: one redraw at the densest spectrum, a line in every column
// (lines 10 Hz apart) under the widest envelope (1/t = 500 Hz).
#include <benchmark/benchmark.h>

#include "qd1/pulse_train.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost pulse_host;

void BM_PulseTrainRedraw(benchmark::State& s) {
  runtime_start(&pulse_host, {}, 1.0);
  PulseTrain p = {500, 1, 1, 100};
  for (auto _ : s) draw_pulse_train(p);
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_PulseTrainRedraw);

}  // namespace
