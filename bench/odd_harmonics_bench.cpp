// SPDX-License-Identifier: GPL-3.0-or-later
// Odd harmonics: one step (628 columns erased, a sine added to the sum and
// the sum drawn).
#include <benchmark/benchmark.h>

#include "qd1/odd_harmonics.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost harmonics_host;

void BM_OddHarmonicsStep(benchmark::State& s) {
  runtime_start(&harmonics_host, {}, 1.0);
  odd_harmonics::reset();
  for (auto _ : s) {
    if (odd_harmonics::harmonic > odd_harmonics::last_harmonic) odd_harmonics::reset();
    odd_harmonics::add_harmonic();
  }
}
BENCHMARK(BM_OddHarmonicsStep);

}  // namespace
