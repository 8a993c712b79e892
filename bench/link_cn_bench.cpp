// SPDX-License-Identifier: GPL-3.0-or-later
// Link C/N: one pass of the screen (limits, the parameters and the six
// figures printed) as a key press causes it.
#include <benchmark/benchmark.h>

#include "qd3/link_cn.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost link_bench_host;

void BM_LinkPass(benchmark::State& s) {
  runtime_start(&link_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  draw_link_screen();
  LinkBudget link = link_budget_entry();
  for (auto _ : s) {
    link.t_lnb = link.t_lnb < 900 ? link.t_lnb + 1 : 0;
    link_pass(link);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}
BENCHMARK(BM_LinkPass);

}  // namespace
