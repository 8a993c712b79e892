// SPDX-License-Identifier: GPL-3.0-or-later
// PAM reconstruction: the full redraw with the nine individual responses,
// the heaviest picture of the simulation (every key but the selection
// keys redraws it).
#include <benchmark/benchmark.h>

#include "qd2/pam_reconstruction.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost pam_host;

void BM_PamFullRedrawWithIndividualResponses(benchmark::State& s) {
  runtime_start(&pam_host, {}, 1.0);
  const float levels[9] = {0, 3, 8, 7, 0, -7, -8, -3, 0};
  for (int k = 1; k <= 9; ++k) pam::level[k] = levels[k - 1];
  pam::selected = 4;
  pam::fa_shift = 0.3f;
  pam::show_individual = 1;
  for (auto _ : s) pam::draw_full();
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_PamFullRedrawWithIndividualResponses);

}  // namespace
