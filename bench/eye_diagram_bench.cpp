// SPDX-License-Identifier: GPL-3.0-or-later
// Eye diagram: one sweep of each view, and the pulse table of a new channel.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "qd2/eye_diagram.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost eye_host;

void start_eye() {
  runtime_start(&eye_host, {}, 1.0);
  eye::compute_pulse(0.3f, 0.9f);
  eye::draw_fixed_screen(0);
}

// The heaviest normal sweep: every column sums the sixteen bit places with
// two noise draws each, persistence on (the green trace drawn too).
void BM_EyeNormalSweepWithNoise(benchmark::State& s) {
  start_eye();
  int16_t word = 0;
  for (auto _ : s) {
    eye::draw_data_word(word, 0, 0.25f, 0.0f);
    word = int16_t((word + 1) % 512);
  }
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_EyeNormalSweepWithNoise);

void BM_EyeEnlargedSweep(benchmark::State& s) {
  start_eye();
  int16_t word = 0;
  for (auto _ : s) {
    eye::draw_data_word(word, 1, 0.0f, 0.0f);
    word = int16_t((word + 1) % 512);
  }
  benchmark::DoNotOptimize(screen().pixels.data());
}
BENCHMARK(BM_EyeEnlargedSweep);

void BM_EyePulseTable(benchmark::State& s) {
  float roll_off = 0;
  for (auto _ : s) {
    eye::compute_pulse(roll_off, 0.8f);
    roll_off = roll_off < 1 ? roll_off + 0.1f : 0;
    benchmark::DoNotOptimize(eye::pulse_at(625));
  }
}
BENCHMARK(BM_EyePulseTable);

}  // namespace
