// SPDX-License-Identifier: GPL-3.0-or-later
// The whole colour-bar pattern: mode set-up, the frame, 16 bars and six
// grey palette entries, ended by one scripted key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qd4/qd4.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

void BM_ColourBarsPicture(benchmark::State& s) {
  simcore::HeadlessHost host;
  std::vector<simcore::ScriptStep> steps;
  std::string error;
  simcore::parse_script("Space", steps, error);
  for (auto _ : s) {
    simcore::runtime_start(&host, steps, 1.0);
    run_colour_bars();
    benchmark::DoNotOptimize(simcore::screen().pixels.data());
  }
  simcore::runtime_stop();
}
BENCHMARK(BM_ColourBarsPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
