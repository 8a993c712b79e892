// SPDX-License-Identifier: GPL-3.0-or-later
// Linear quantization: the redraw after a key, at the smallest step (the
// most levels) and the largest amplitude (the longest traces).
#include <benchmark/benchmark.h>

#include "qd2/quantization.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost quantization_host;

void BM_QuantizationRedraw(benchmark::State& s) {
  runtime_start(&quantization_host, {}, 1.0);
  for (auto _ : s) quantization::draw(300, 20);
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_QuantizationRedraw);

}  // namespace
