// SPDX-License-Identifier: GPL-3.0-or-later
// Antenna pointing: the geometry alone, and one pass of the screen (the
// figures, the compass rose and the elevation diagram, erased and redrawn)
// as a key press causes it.
#include <benchmark/benchmark.h>

#include "qd3/antenna_pointing.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost pointing_bench_host;

void BM_PointingAngles(benchmark::State& s) {
  PointingSite site = pointing_entry;
  for (auto _ : s) {
    benchmark::DoNotOptimize(pointing_angles(site));
    site.antenna_longitude = site.antenna_longitude < 120 ? site.antenna_longitude + 0.5f : 0;
  }
}
BENCHMARK(BM_PointingAngles);

void BM_PointingPass(benchmark::State& s) {
  runtime_start(&pointing_bench_host, {}, 1.0);
  draw_pointing_screen();
  PointingSite site = pointing_entry;
  for (auto _ : s) {
    // The antenna walks along its longitude: every pass moves the lines.
    site.antenna_longitude = site.antenna_longitude < 60 ? site.antenna_longitude + 0.5f : 30;
    pointing_pass(site);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}
BENCHMARK(BM_PointingPass);

}  // namespace
