// SPDX-License-Identifier: GPL-3.0-or-later
// Line-code spectra: the grid with the four spectra of the first part, and
// one redraw of the NRZ view in each scale at the widest span.
#include <benchmark/benchmark.h>

#include "qd1/line_code_spectra.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost line_code_host;

void BM_LineCodeFourSpectra(benchmark::State& s) {
  runtime_start(&line_code_host, {}, 1.0);
  for (auto _ : s) {
    line_codes::draw_four_spectra_grid(10);
    for (line_codes::Code code : {line_codes::nrz, line_codes::rz, line_codes::cmi, line_codes::ami})
      line_codes::draw_code_spectrum(code, 10);
  }
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_LineCodeFourSpectra);

void BM_LineCodeNrzView(benchmark::State& s) {
  runtime_start(&line_code_host, {}, 1.0);
  const line_codes::NrzView view = {39, 1, float(s.range(0))};
  for (auto _ : s) line_codes::draw_nrz_view(view);
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_LineCodeNrzView)->Arg(1)->Arg(-1)->ArgName("log_scale");

}  // namespace
