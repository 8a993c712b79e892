// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling without an anti-aliasing filter: one redraw of each screen
// after a key (the screen cleared, then drawn whole).
#include <benchmark/benchmark.h>

#include "qd2/aliasing.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost aliasing_host;

// The first screen at 50 Hz: the steepest traces, the longest lines.
void BM_AliasingSignalScreen(benchmark::State& s) {
  runtime_start(&aliasing_host, {}, 1.0);
  for (auto _ : s) {
    clear_screen();
    aliasing::draw_signal_screen(500);
  }
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_AliasingSignalScreen);

// The second screen with fmax above fn: every line of the diagram.
void BM_AliasingDiagramScreen(benchmark::State& s) {
  runtime_start(&aliasing_host, {}, 1.0);
  for (auto _ : s) {
    clear_screen();
    aliasing::draw_diagram_screen(3, 11);
  }
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_AliasingDiagramScreen);

}  // namespace
