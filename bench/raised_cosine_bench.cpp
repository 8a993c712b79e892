// SPDX-License-Identifier: GPL-3.0-or-later
// Raised-cosine responses: one redraw of the whole screen after a key, for
// the ideal filter and for roll-off 1 (the transition across the panel).
#include <benchmark/benchmark.h>

#include "qd2/raised_cosine.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost raised_host;

void redraw(benchmark::State& s, float roll_off) {
  runtime_start(&raised_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  for (auto _ : s) {
    raised_cosine::draw(roll_off);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}

void BM_RaisedCosineIdeal(benchmark::State& s) { redraw(s, 0); }
BENCHMARK(BM_RaisedCosineIdeal);

void BM_RaisedCosineFullRollOff(benchmark::State& s) { redraw(s, 1); }
BENCHMARK(BM_RaisedCosineFullRollOff);

}  // namespace
