// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite orbit: one recompute (figures, Earth and texts) and one time
// step of the animation (Kepler's equation, speeds, satellite and trail).
#include <benchmark/benchmark.h>

#include "qd3/orbit.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost bench_host;

void start() { runtime_start(&bench_host, {}, 1.0); }

void BM_OrbitFigures(benchmark::State& s) {
  float hp = 1000;
  for (auto _ : s) {
    benchmark::DoNotOptimize(orbit_figures(0.5f, hp, 1000));
    hp = hp < 100000 ? hp * 1.01f : 1000;
  }
}
BENCHMARK(BM_OrbitFigures);

void BM_OrbitRecompute(benchmark::State& s) {
  start();
  for (auto _ : s) {
    const OrbitFigures f = orbit_figures(0.5f, 1000, 1000);
    benchmark::DoNotOptimize(draw_orbit_screen(f, 0.5f, 1000, 1000, "GEO"));
  }
}
BENCHMARK(BM_OrbitRecompute);

void BM_OrbitStep(benchmark::State& s) {
  start();
  const float ecc = 0.748f, n = 2000;  // the most eccentric preset, the finest steps
  const OrbitFigures f = orbit_figures(ecc, 312, n);
  OrbitTrack t = draw_orbit_screen(f, ecc, 312, n, "MOLNIYA");
  int j = 1;
  for (auto _ : s) {
    orbit_step(j, ecc, n, f, t);
    j = j % 2000 + 1;
  }
}
BENCHMARK(BM_OrbitStep);

}  // namespace
