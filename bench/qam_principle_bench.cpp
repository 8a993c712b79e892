// SPDX-License-Identifier: GPL-3.0-or-later
// QAM principle: one symbol step (erasures, staircases, point, the carrier
// window of 201 erased columns and 200 samples, the bits) with its 50
// sub-steps of slide, and one pass of the ratio screen (231 columns, each
// erased with the axis drawn again).
#include <benchmark/benchmark.h>

#include "qd1/qam_principle.h"
#include "qd1/qam_tables.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost qam_host;

void BM_QamPrincipleSymbolStep(benchmark::State& s) {
  runtime_start(&qam_host, {}, 1.0);
  qam::fill_qam_tables();
  qam_principle::draw_static_screen();
  qam_principle::start_symbols();
  int16_t step = 16;
  for (auto _ : s) {
    qam_principle::draw_symbol(step);
    for (int i = 1; i <= qam_principle::sub_steps; ++i) {
      qam_principle::slide_edges(i);
      qam_principle::draw_axes();
    }
    qam_principle::clean_up();
    step = step > 1 ? int16_t(step - 1) : int16_t(16);
  }
}
BENCHMARK(BM_QamPrincipleSymbolStep);

void BM_QamRatioPass(benchmark::State& s) {
  runtime_start(&qam_host, {}, 1.0);
  qam_principle::draw_ratio_screen();
  float rms_line_y = 200;
  for (auto _ : s) benchmark::DoNotOptimize(qam_principle::ratio_pass(rms_line_y));
}
BENCHMARK(BM_QamRatioPass);

}  // namespace
