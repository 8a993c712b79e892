// SPDX-License-Identifier: GPL-3.0-or-later
// The printed part of one fibre report after its three values are typed:
// delta, the condition of total reflection, the whole table of mode angles
// and the conclusion.
#include <benchmark/benchmark.h>

#include "qd5/fibre_report.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost report_bench_host;

void BM_FibreReport(benchmark::State& s) {
  runtime_start(&report_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  for (auto _ : s) {
    clear_screen();
    locate(3, 48);
    print_report_geometry(1.45);
    locate(10, 1);
    print_report_modes(1.45, 1.3, 25);  // every listed mode possible
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}
BENCHMARK(BM_FibreReport);

}  // namespace
