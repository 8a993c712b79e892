// SPDX-License-Identifier: GPL-3.0-or-later
// The whole chrominance-vector picture: mode set-up, axes, labels and the
// 216 discs with their palette entries, circles and flood fills, ended by
// one scripted key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qd4/qd4.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

void BM_ChromaVectorPicture(benchmark::State& s) {
  simcore::HeadlessHost host;
  std::vector<simcore::ScriptStep> steps;
  std::string error;
  simcore::parse_script("Space", steps, error);
  for (auto _ : s) {
    simcore::runtime_start(&host, steps, 1.0);
    run_chroma_vector();
    benchmark::DoNotOptimize(simcore::screen().pixels.data());
  }
  simcore::runtime_stop();
}
BENCHMARK(BM_ChromaVectorPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
