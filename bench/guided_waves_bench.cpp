// SPDX-License-Identifier: GPL-3.0-or-later
// One redraw of the guided-waves screen: at the entry values, with mode 99
// (fronts about 24 000 pixels wide, clipped) and at true scale with the
// shortest wavelength (fronts every 0.35 pixels: the most lines).
#include <benchmark/benchmark.h>

#include "qd5/guided_waves.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost waves_bench_host;

void redraw(benchmark::State& s, GuidedWaves start) {
  runtime_start(&waves_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  for (auto _ : s) {
    GuidedWaves waves = start;
    draw_guided_waves(waves);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}

void BM_GuidedWavesEntry(benchmark::State& s) { redraw(s, guided_waves_entry); }
BENCHMARK(BM_GuidedWavesEntry);

void BM_GuidedWavesMode99(benchmark::State& s) {
  GuidedWaves steep = guided_waves_entry;
  steep.m = 99;
  redraw(s, steep);
}
BENCHMARK(BM_GuidedWavesMode99);

void BM_GuidedWavesDensest(benchmark::State& s) {
  GuidedWaves dense = guided_waves_entry;
  dense.lambda = double(0.1f);
  dense.h_scale = 7;
  redraw(s, dense);
}
BENCHMARK(BM_GuidedWavesDensest);

}  // namespace
