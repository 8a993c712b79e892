// SPDX-License-Identifier: GPL-3.0-or-later
// Noisy QAM constellation: one received symbol (the noise draw, six discs
// drawn and flood-filled, the circle of its cloud) and the redraw at the
// start of a cycle (the S/N, the dashed grid and boundaries).
#include <benchmark/benchmark.h>

#include "qd1/qam_noise.h"
#include "qd1/qam_tables.h"
#include "simcore/console.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost noise_host;

void BM_QamNoiseSymbol(benchmark::State& s) {
  runtime_start(&noise_host, {}, 1.0);
  qam::fill_qam_tables();
  qam_noise::reset();
  qam_noise::draw_cycle_start();
  int n = 1;
  for (auto _ : s) {
    qam_noise::receive_symbol(n);
    qam_noise::draw_noise_circle(n);
    n = n % 16 + 1;
  }
}
BENCHMARK(BM_QamNoiseSymbol);

void BM_QamNoiseCycleStart(benchmark::State& s) {
  runtime_start(&noise_host, {}, 1.0);
  qam_noise::reset();
  for (auto _ : s) qam_noise::draw_cycle_start();
}
BENCHMARK(BM_QamNoiseCycleStart);

}  // namespace
