// SPDX-License-Identifier: GPL-3.0-or-later
// One redraw of the refraction screen: the last rays and arcs erased, the new
// ones drawn and the texts printed. Alternating between refraction and total
// reflection, so that every redraw erases the other case.
#include <benchmark/benchmark.h>

#include "qd5/snell_law.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost snell_bench_host;

void BM_SnellLawRedraw(benchmark::State& s) {
  runtime_start(&snell_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  bool reflect = false;
  for (auto _ : s) {
    SnellLaw snell = snell_law_entry;
    if (reflect) snell.alfa = 69;
    reflect = !reflect;
    draw_snell_law(snell);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}
BENCHMARK(BM_SnellLawRedraw);

}  // namespace
