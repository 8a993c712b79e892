// SPDX-License-Identifier: GPL-3.0-or-later
// The shift-register run of 16 stages: 65 536 printed lines through the
// scrolling text window, questions and verdict included.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qd1/qd1.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

void BM_PrbsGeneratorRun16(benchmark::State& s) {
  std::vector<ScriptStep> script;
  std::string error;
  // One empty poll per step, then Esc at the final wait.
  if (!parse_script("'16' Enter '5' Enter wait:65536 Esc", script, error)) {
    s.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : s) {
    HeadlessHost host;
    runtime_start(&host, script, 1.0);
    try {
      run_prbs_generator();
    } catch (const ProgramEnd&) {
      s.SkipWithError("the script ended before the run did");
    }
    runtime_stop();
  }
  s.counters["lines/s"] = benchmark::Counter(65536.0 * double(s.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrbsGeneratorRun16)->Unit(benchmark::kMillisecond);

}  // namespace
