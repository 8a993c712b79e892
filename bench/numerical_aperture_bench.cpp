// SPDX-License-Identifier: GPL-3.0-or-later
// One redraw of the numerical-aperture screen: the trace of the last limit
// ray, the new ray, the figures and the outline. At the entry value, and at
// nc = 1.12 where the rays in the air are almost vertical.
#include <benchmark/benchmark.h>

#include "qd5/numerical_aperture.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost aperture_bench_host;

void redraw(benchmark::State& s, double nc) {
  runtime_start(&aperture_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  NumericalAperture aperture = numerical_aperture_entry;
  for (auto _ : s) {
    aperture.nc = nc;
    draw_numerical_aperture(aperture);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}

void BM_NumericalApertureEntry(benchmark::State& s) { redraw(s, double(1.33f)); }
BENCHMARK(BM_NumericalApertureEntry);

void BM_NumericalApertureWidest(benchmark::State& s) { redraw(s, double(1.12f)); }
BENCHMARK(BM_NumericalApertureWidest);

}  // namespace
