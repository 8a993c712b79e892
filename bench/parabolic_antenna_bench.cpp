// SPDX-License-Identifier: GPL-3.0-or-later
// Parabolic antenna: one pass of the screen (figures, the drawing band
// cleared line by line, the dish drawn and flood-filled) at the narrowest and
// at the widest aperture.
#include <benchmark/benchmark.h>

#include "qd3/parabolic_antenna.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost dish_bench_host;

void pass(benchmark::State& s, float fd_x1000) {
  runtime_start(&dish_bench_host, {}, 1.0);
  screen_mode(ScreenMode::graphics_640x480);
  draw_dish_screen();
  Dish dish = dish_entry;
  dish.fd_x1000 = fd_x1000;
  for (auto _ : s) {
    dish_pass(dish);
    benchmark::DoNotOptimize(screen().pixels.data());
  }
}

void BM_DishPassDeep(benchmark::State& s) { pass(s, 250); }  // focus in the aperture: the largest fill
BENCHMARK(BM_DishPassDeep);

void BM_DishPassFlat(benchmark::State& s) { pass(s, 600); }
BENCHMARK(BM_DishPassFlat);

}  // namespace
