// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing primitives beside plain references (reference_raster.h), text
// output through the scrolling window, and one full menu drawing.
//
// Each primitive's benchmark also reports x_reference: its time over the
// reference's, both timed in alternating batches within the same run (see
// ratio() below), so that the figure holds on a shared, noisy machine. The
// arc reports x_circle, its time over the full circle of the same radius.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "qd1/qd1.h"
#include "reference_raster.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/font.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost bench_host;

void start() { runtime_start(&bench_host, {}, 1.0); }

// Time of ours() over time of ref(), from alternating batches of at least a
// millisecond each: load on the machine only ever slows a batch down, so the
// best batch of each is the fairest figure.
template <class A, class B>
double ratio(A ours, B ref) {
  using clock = std::chrono::steady_clock;
  auto per_call = [](auto& f, long n) {
    const auto t0 = clock::now();
    for (long i = 0; i < n; ++i) f();
    return std::chrono::duration<double>(clock::now() - t0).count() / double(n);
  };
  long n = 1;
  while (per_call(ref, n) * double(n) < 1e-3) n *= 2;
  double a = 1e30, b = 1e30;
  for (int k = 0; k < 15; ++k) {
    a = std::min(a, per_call(ours, n));
    b = std::min(b, per_call(ref, n));
  }
  return a / b;
}

// Two colours in turn, so that every call changes every pixel it draws.
struct Alternate {
  int a, b, now = 0;
  int operator()() { return (now ^= 1) ? a : b; }
};

reference::Buffer ref_buffer;

// ---- lines ---------------------------------------------------------------

void BM_Line(benchmark::State& s) {
  start();
  Alternate c{14, 13};
  auto ours = [&] { line(0, 0, 639, 479, c()); };
  auto ref = [&] { reference::line(ref_buffer, 0, 0, 639, 479, uint8_t(c())); };
  for (auto _ : s) ours();
  s.counters["x_reference"] = ratio(ours, ref);
}
BENCHMARK(BM_Line);

void BM_LineReference(benchmark::State& s) {
  Alternate c{14, 13};
  for (auto _ : s) reference::line(ref_buffer, 0, 0, 639, 479, uint8_t(c()));
  benchmark::DoNotOptimize(ref_buffer.px.data());
}
BENCHMARK(BM_LineReference);

void BM_StyledLine(benchmark::State& s) {
  start();
  for (auto _ : s) line(0, 479, 639, 0, 14, 0x3333);
}
BENCHMARK(BM_StyledLine);

// ---- circles and arcs ------------------------------------------------------

void BM_Circle(benchmark::State& s) {
  start();
  const int r = int(s.range(0));
  Alternate c{11, 12};
  auto ours = [&] { circle(320, 240, r, c()); };
  auto ref = [&] { reference::circle(ref_buffer, 320, 240, r, uint8_t(c())); };
  for (auto _ : s) ours();
  s.counters["x_reference"] = ratio(ours, ref);
}
BENCHMARK(BM_Circle)->Arg(100)->Arg(200);

void BM_CircleReference(benchmark::State& s) {
  const int r = int(s.range(0));
  Alternate c{11, 12};
  for (auto _ : s) reference::circle(ref_buffer, 320, 240, r, uint8_t(c()));
  benchmark::DoNotOptimize(ref_buffer.px.data());
}
BENCHMARK(BM_CircleReference)->Arg(100)->Arg(200);

void BM_Arc(benchmark::State& s) {
  start();
  Alternate c{11, 12};
  auto ours = [&] { arc(320, 240, 200, c(), 0.5, 4.0); };
  auto full = [&] { circle(320, 240, 200, c()); };
  for (auto _ : s) ours();
  s.counters["x_circle"] = ratio(ours, full);
}
BENCHMARK(BM_Arc);

// ---- flood fill --------------------------------------------------------------

// The whole screen, bounded by its own colour (as a region painted over
// and over), then bounded by a colour that is not on the screen.
void BM_FloodFillScreen(benchmark::State& s) {
  start();
  const bool own = s.range(0) == 0;
  int c = 1;
  auto next = [&] { return c = c % 14 + 1; };
  auto ours = [&] {
    const int f = next();
    flood_fill(320, 240, f, own ? f : 15);
  };
  auto ref = [&] {
    const int f = next();
    reference::flood_fill(ref_buffer, 320, 240, uint8_t(f), uint8_t(own ? f : 15));
  };
  for (auto _ : s) ours();
  s.counters["x_reference"] = ratio(ours, ref);
}
BENCHMARK(BM_FloodFillScreen)->ArgName("other_border")->Arg(0)->Arg(1);

void BM_FloodFillScreenReference(benchmark::State& s) {
  int c = 1;
  for (auto _ : s) {
    c = c % 14 + 1;
    reference::flood_fill(ref_buffer, 320, 240, uint8_t(c), uint8_t(c));
  }
  benchmark::DoNotOptimize(ref_buffer.px.data());
}
BENCHMARK(BM_FloodFillScreenReference);

// A small region: a 20 x 20 box, as one colour of a chart is filled.
void BM_FloodFillSmallRegion(benchmark::State& s) {
  start();
  box(100, 100, 121, 121, 15);
  for (int x = 100; x <= 121; ++x) ref_buffer.at(x, 100) = ref_buffer.at(x, 121) = ref_buffer.at(100, x) = ref_buffer.at(121, x) = 15;
  Alternate c{4, 5};
  auto ours = [&] { flood_fill(110, 110, c(), 15); };
  auto ref = [&] { reference::flood_fill(ref_buffer, 110, 110, uint8_t(c()), 15); };
  for (auto _ : s) ours();
  s.counters["x_reference"] = ratio(ours, ref);
}
BENCHMARK(BM_FloodFillSmallRegion);

// ---- text ------------------------------------------------------------------------

// The font as the reference wants it: 16 rows per character code.
std::array<uint8_t, 256 * 16> reference_font() {
  std::array<uint8_t, 256 * 16> f{};
  for (int code = 0; code < 256; ++code) std::copy_n(glyph_rows(font_8x16, uint32_t(code)), 16, &f[size_t(code) * 16]);
  return f;
}

// A row of 80 cells.
std::string text_row() {
  std::string row = "  Gerador de Sequencia Pseudo Aleatoria  GSPA  ( Sequencia recursiva linear )";
  row.resize(80, '.');
  return row;
}

// The row printed at column 1.
void BM_TextRow(benchmark::State& s) {
  start();
  const std::string row = text_row();
  static const std::array<uint8_t, 256 * 16> font = reference_font();
  Alternate c{14, 13};
  auto ours = [&] {
    color(c());
    locate(10, 1);
    print(row);
  };
  auto ref = [&] {
    reference::text_row(ref_buffer, 9, reinterpret_cast<const uint8_t*>(row.data()), 80, font.data(), uint8_t(c()), 0);
  };
  for (auto _ : s) ours();
  s.counters["x_reference"] = ratio(ours, ref);
}
BENCHMARK(BM_TextRow);

void BM_TextRowReference(benchmark::State& s) {
  const std::string row = text_row();
  static const std::array<uint8_t, 256 * 16> font = reference_font();
  Alternate c{14, 13};
  for (auto _ : s)
    reference::text_row(ref_buffer, 9, reinterpret_cast<const uint8_t*>(row.data()), 80, font.data(), uint8_t(c()), 0);
  benchmark::DoNotOptimize(ref_buffer.px.data());
}
BENCHMARK(BM_TextRowReference);

// Lines of 25 characters through the scrolling window, each followed by a
// poll of the keyboard, as a program that prints a long table does; the
// headless host shows the picture once per frame of its virtual clock.
void BM_ScrollingText(benchmark::State& s) {
  ScriptStep wait;
  wait.kind = ScriptStep::wait;
  wait.count = 1L << 60;
  runtime_start(&bench_host, {wait}, 1.0);
  std::vector<std::string> lines;
  for (int i = 0; i < 97; ++i) lines.push_back(picture("#####", i * 1031) + " -   1  0  1  1  0  1");
  locate(29, 1);
  size_t n = 0;
  for (auto _ : s) {
    print_line(lines[n++ % lines.size()]);
    inkey();
  }
  s.SetItemsProcessed(s.iterations());
  runtime_stop();
}
BENCHMARK(BM_ScrollingText);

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
