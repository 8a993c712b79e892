// SPDX-License-Identifier: GPL-3.0-or-later
// GIF recordings: the cost of one picture added to a recording, which a
// window pays at every present while Ctrl+F12 records. A small change (a
// satellite step of the orbit) and a whole new 640 x 480 picture; pictures
// 1/50 s apart, so each one is written as a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "qd3/orbit.h"
#include "simcore/gif_recorder.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

HeadlessHost bench_host;
const std::string bench_file = "gif_recorder_bench.gif";

void BM_RecordOrbitStep(benchmark::State& s) {
  runtime_start(&bench_host, {}, 1.0);
  const OrbitFigures f = orbit_figures(0.5f, 1000, 1000);
  OrbitTrack t = draw_orbit_screen(f, 0.5f, 1000, 1000, "");
  GifRecorder rec;
  if (!rec.open(bench_file)) s.SkipWithError("cannot write the GIF");
  double seconds = 0;
  int j = 1;
  for (auto _ : s) {
    orbit_step(j, 0.5f, 1000, f, t);
    j = j % 1000 + 1;
    rec.add(seconds, screen());
    seconds += 0.02;
  }
  rec.close(seconds);
  std::remove(bench_file.c_str());
}
BENCHMARK(BM_RecordOrbitStep);

void BM_RecordWholeNewPicture(benchmark::State& s) {
  runtime_start(&bench_host, {}, 1.0);
  GifRecorder rec;
  if (!rec.open(bench_file)) s.SkipWithError("cannot write the GIF");
  double seconds = 0;
  int k = 0;
  for (auto _ : s) {
    // Stripes that move every picture: every pixel changes.
    Frame& f = screen();
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) f.pixels[size_t(y) * f.width + x] = uint8_t((x + y + k) / 8 % 16);
    ++k;
    rec.add(seconds, f);
    seconds += 0.02;
  }
  rec.close(seconds);
  std::remove(bench_file.c_str());
}
BENCHMARK(BM_RecordWholeNewPicture);

}  // namespace
