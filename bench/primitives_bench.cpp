// Drawing primitives and one full menu drawing.
#include <benchmark/benchmark.h>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost bench_host;

void start() { runtime_start(&bench_host, {}, 1.0); }

void BM_Line(benchmark::State& s) {
  start();
  for (auto _ : s) line(0, 0, 639, 479, 14);
}
BENCHMARK(BM_Line);

void BM_StyledLine(benchmark::State& s) {
  start();
  for (auto _ : s) line(0, 479, 639, 0, 14, 0x3333);
}
BENCHMARK(BM_StyledLine);

void BM_Circle(benchmark::State& s) {
  start();
  for (auto _ : s) circle(320, 240, 200, 11);
}
BENCHMARK(BM_Circle);

void BM_Arc(benchmark::State& s) {
  start();
  for (auto _ : s) arc(320, 240, 200, 11, 0.5, 4.0);
}
BENCHMARK(BM_Arc);

void BM_FloodFillScreen(benchmark::State& s) {
  start();
  int c = 1;
  for (auto _ : s) {
    flood_fill(320, 240, c, c);
    c = c % 15 + 1;
  }
}
BENCHMARK(BM_FloodFillScreen);

void BM_TextRow(benchmark::State& s) {
  start();
  const std::string row(80, 'A');
  for (auto _ : s) {
    locate(10, 1);
    print(row);
  }
}
BENCHMARK(BM_TextRow);

void BM_MenuDrawing(benchmark::State& s) {
  for (auto _ : s) {
    start();
    try {
      run_program_body(qd1_program());  // draws the menu, then the empty script ends it
    } catch (const ProgramEnd&) {
    }
  }
}
BENCHMARK(BM_MenuDrawing);

}  // namespace
