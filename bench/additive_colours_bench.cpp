// SPDX-License-Identifier: GPL-3.0-or-later
// The whole additive-colours picture: mode set-up, the nine full circles
// and seven flood fills of the discs, lenses and triangle, the arcs and the
// labels, ended by one scripted key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qd4/qd4.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

void BM_AdditiveColoursPicture(benchmark::State& s) {
  simcore::HeadlessHost host;
  std::vector<simcore::ScriptStep> steps;
  std::string error;
  simcore::parse_script("Space", steps, error);
  for (auto _ : s) {
    simcore::runtime_start(&host, steps, 1.0);
    run_additive_colours();
    benchmark::DoNotOptimize(simcore::screen().pixels.data());
  }
  simcore::runtime_stop();
}
BENCHMARK(BM_AdditiveColoursPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
