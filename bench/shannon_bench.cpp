// SPDX-License-Identifier: GPL-3.0-or-later
// Shannon calculator: one whole calculation as a student types it (the
// ratio, the bandwidth, the capacity and the key hint), from the entry
// screen; the answers are played from a key script.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qd2/qd2.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

void BM_ShannonCalculation(benchmark::State& s) {
  std::vector<ScriptStep> script;
  std::string error;
  if (!parse_script("'30' Enter '3000' Enter Esc", script, error)) {
    s.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : s) {
    HeadlessHost host;
    runtime_start(&host, script, 1.0);
    try {
      run_shannon();
    } catch (const ProgramEnd&) {
      s.SkipWithError("the script ended before the calculation did");
    }
    runtime_stop();
  }
}
BENCHMARK(BM_ShannonCalculation)->Unit(benchmark::kMicrosecond);

}  // namespace
