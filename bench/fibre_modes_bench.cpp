// SPDX-License-Identifier: GPL-3.0-or-later
// One redraw of the fibre-modes screen: at the entry values (21 real modes)
// and with the widest core at the shortest wavelength (129 real modes, the
// flattest wall hit about 39 000 pixels off screen).
#include <benchmark/benchmark.h>

#include "qd5/fibre_modes.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost fibre_bench_host;

void redraw(benchmark::State& s, FibreModes start) {
  runtime_start(&fibre_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  for (auto _ : s) {
    FibreModes fibre = start;
    draw_fibre_modes(fibre);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}

void BM_FibreModesEntry(benchmark::State& s) { redraw(s, fibre_modes_entry); }
BENCHMARK(BM_FibreModesEntry);

void BM_FibreModesWideCore(benchmark::State& s) {
  FibreModes wide = fibre_modes_entry;
  wide.core_half_px = 140;  // dn = 70 micrometres
  wide.lambda = 0.5;
  redraw(s, wide);
}
BENCHMARK(BM_FibreModesWideCore);

}  // namespace
