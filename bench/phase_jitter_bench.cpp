// SPDX-License-Identifier: GPL-3.0-or-later
// Phase jitter: one frame (315 columns of sine erased and drawn with the
// axes, the marker, 50 rows of history) with its texts.
#include <benchmark/benchmark.h>

#include "qd1/phase_jitter.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost jitter_host;

void BM_PhaseJitterFrame(benchmark::State& s) {
  runtime_start(&jitter_host, {}, 1.0);
  phase_jitter::reset();
  for (auto _ : s) {
    phase_jitter::new_jitter();
    phase_jitter::draw_frame();
    phase_jitter::draw_texts();
  }
}
BENCHMARK(BM_PhaseJitterFrame);

}  // namespace
