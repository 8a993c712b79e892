// SPDX-License-Identifier: GPL-3.0-or-later
// Fourier synthesizer: one full picture of each view, for a random signal
// (eleven terms, every sample of every term looked up in the sine table).
#include <benchmark/benchmark.h>

#include "qd1/fourier_synth.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost fourier_host;

void start_random_signal() {
  runtime_start(&fourier_host, {}, 1.0);
  fourier_synth::fill_sine_table();
  fourier_synth::title = "  <Enter> = parar   ";
  fourier_synth::random_running = 1;
  fourier_synth::random_signal();
  fourier_synth::validate();
}

void BM_FourierSynthNormalView(benchmark::State& s) {
  start_random_signal();
  for (auto _ : s) fourier_synth::draw_normal_view();
}
BENCHMARK(BM_FourierSynthNormalView);

void BM_FourierSynthNormalViewAllTerms(benchmark::State& s) {
  start_random_signal();
  fourier_synth::show_all_terms = 1;
  fourier_synth::validate();
  for (auto _ : s) fourier_synth::draw_normal_view();
}
BENCHMARK(BM_FourierSynthNormalViewAllTerms);

void BM_FourierSynth3dView(benchmark::State& s) {
  start_random_signal();
  for (auto _ : s) fourier_synth::draw_3d_view();
}
BENCHMARK(BM_FourierSynth3dView);

}  // namespace
