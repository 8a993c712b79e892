// SPDX-License-Identifier: GPL-3.0-or-later
// Standing waves: one frame of the animation once the envelope is drawn
// (the three waves over 360 columns, the envelope, the marks and the texts),
// the heaviest frame there is.
#include <benchmark/benchmark.h>

#include "qd3/standing_waves.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost bench_host;

void BM_StandingWavesFrame(benchmark::State& s) {
  runtime_start(&bench_host, {}, 1.0);
  standing::enter();
  standing::refl_coeff = 50;
  standing::load_phase = 45;
  standing::reset();
  for (int f = 0; f < 181; ++f) standing::draw_frame();  // past the first period
  for (auto _ : s) standing::draw_frame();
}
BENCHMARK(BM_StandingWavesFrame);

}  // namespace
