// SPDX-License-Identifier: GPL-3.0-or-later
// Ideal low-pass response: one redraw after a key (picture area erased,
// grid, pulse, step response, output and figures), at the entry values and
// at the longest pulse with the narrowest band.
#include <benchmark/benchmark.h>

#include "qd2/ideal_lowpass.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost lowpass_host;

void redraw(benchmark::State& s, float half_width, float time_scale) {
  runtime_start(&lowpass_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  for (auto _ : s) {
    ideal_lowpass::half_width = half_width;
    ideal_lowpass::time_scale = time_scale;
    ideal_lowpass::out_gain = 1;
    fill_box(1, 60, 639, 415, 0);
    ideal_lowpass::redraw();
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}

void BM_IdealLowpassEntry(benchmark::State& s) { redraw(s, 128, 5); }
BENCHMARK(BM_IdealLowpassEntry);

void BM_IdealLowpassLongPulseNarrowBand(benchmark::State& s) { redraw(s, 200, 40); }
BENCHMARK(BM_IdealLowpassLongPulseNarrowBand);

void BM_IdealLowpassStepResponse(benchmark::State& s) {
  ideal_lowpass::half_width = 200;
  ideal_lowpass::time_scale = 5;
  for (auto _ : s) {
    ideal_lowpass::compute_step_response();
    benchmark::DoNotOptimize(ideal_lowpass::step_resp[320]);
  }
}
BENCHMARK(BM_IdealLowpassStepResponse);

}  // namespace
