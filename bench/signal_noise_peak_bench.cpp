// SPDX-License-Identifier: GPL-3.0-or-later
// Signal and noise of equal peaks: one noise pass (36 strips erased and
// drawn, 108 random samples, the RMS line and the ratio).
#include <benchmark/benchmark.h>

#include "qd1/signal_noise_peak.h"
#include "simcore/console.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost noise_host;

void BM_SignalNoisePass(benchmark::State& s) {
  runtime_start(&noise_host, {}, 1.0);
  randomize_timer();
  signal_noise_peak::draw_static_part();
  float rms_line_y = 200;
  for (auto _ : s) benchmark::DoNotOptimize(signal_noise_peak::noise_pass(rms_line_y));
}
BENCHMARK(BM_SignalNoisePass);

}  // namespace
