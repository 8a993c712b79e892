// SPDX-License-Identifier: GPL-3.0-or-later
// Chrominance/luminance delay and gain: one redraw of the chrominance and
// sum panels (218 columns each) with the figures, as after every key, at
// the largest delay and gain.
#include <benchmark/benchmark.h>

#include "qd4/delay_gain.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost delay_gain_bench_host;

void BM_DelayGainRedraw(benchmark::State& s) {
  runtime_start(&delay_gain_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  DelayGain p{};
  start_delay_gain(p);
  for (auto _ : s) {
    p.delay_steps = 25;
    p.gain = 1.45f;
    draw_delay_gain(p);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}
BENCHMARK(BM_DelayGainRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
