// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling without an anti-aliasing filter: the restored frequency and its
// trace in process; both screens, their keys and limits through the
// headless program.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd2/aliasing.h"
#include "qd2/qd2.h"

namespace {

TEST(AliasingModel, RestoredFrequencyFoldsAboutTheMultiplesOfFa) {
  struct Case {
    float freq, restored;
  };
  for (const Case& c : std::vector<Case>{{0.1f, 0.1f}, {7.9f, 7.9f}, {8, 8},   {9, 7},   {15, 1},  {16, 0},
                                         {17, -1},     {23, -7},     {24, -8}, {25, -7}, {31, -1}, {32, 0},
                                         {33, 1},      {39, 7},      {40, 8},  {41, 7},  {48, 0},  {50, -2}}) {
    EXPECT_FLOAT_EQ(aliasing::restored_frequency(c.freq), c.restored) << c.freq;
  }
}

// Whatever the frequency, the restored sine (in phase or inverted) goes
// through the samples of the input: within a few pixels at every dot.
TEST(AliasingModel, RestoredTraceMeetsTheInputAtEverySample) {
  for (int tenths = 1; tenths <= 500; ++tenths) {
    const float freq = float(tenths) / 10.0f;
    const float restored = aliasing::restored_frequency(freq);
    ASSERT_LE(std::fabs(restored), 8.0f) << freq;
    for (int x = 22; x <= 607; x += 39) {
      ASSERT_NEAR(aliasing::restored_y(x, restored), aliasing::input_y(x, freq), 7.0f) << freq << " Hz at x " << x;
    }
  }
}

// ---- the program --------------------------------------------------------------

harness::Run alias_run(const std::string& keys) {
  return harness::run([] { run_aliasing(); }, keys + " wait:1");
}

std::string times(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The keys that take the signal from 1.0 Hz to a whole number of hertz.
std::string to_hz(int hz) { return times("Up", hz - 1); }

int count_colour(const harness::Run& r, int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += r.pixel(x, y) == colour;
  return n;
}


TEST(AliasingSignalScreen, FrequenciesKeysAndLimits) {
  struct Case {
    std::string keys;
    const char* freq;      // "##.#"
    const char* restored;  // "#.#"
    int label_colour;
  };
  const std::vector<Case> cases = {
      {"", " 1.0", "1.0", 11},
      {to_hz(7) + times("Right", 9), " 7.9", "7.9", 11},
      {to_hz(8), " 8.0", "8.0", 13},
      {to_hz(9), " 9.0", "7.0", 13},
      {to_hz(16), "16.0", "0.0", 13},
      {to_hz(24), "24.0", "8.0", 13},
      {to_hz(25), "25.0", "7.0", 13},
      {to_hz(32), "32.0", "0.0", 13},
      {to_hz(40), "40.0", "8.0", 13},
      {to_hz(48), "48.0", "0.0", 13},
      {to_hz(50), "50.0", "2.0", 13},
      // limits
      {times("Left", 5), " 0.5", "0.5", 11},
      {times("Left", 5) + "Down", " 1.0", "1.0", 11},  // never below 1.0 Hz
      {"Down", " 1.0", "1.0", 11},
      {times("Left", 15), " 0.1", "0.1", 11},
      {times("Up", 60), "50.0", "2.0", 13},
      {to_hz(49) + times("Right", 15), "50.0", "2.0", 13},
      {times("Up", 60) + "Left", "49.9", "1.9", 13},
      {"'x' Right", " 1.1", "1.1", 11},  // other keys only redraw
  };
  for (const Case& c : cases) {
    const harness::Run r = alias_run(c.keys);
    EXPECT_EQ(r.row(1), std::string(" fa=16 amostras/seg.     Frequencia do sinal:") + c.freq + " Hz   Sinal restituido: " +
                            c.restored + " Hz")
        << c.keys;
    EXPECT_EQ(r.ink(1, 56), c.label_colour) << c.keys;  // the "S" of the label
  }
}

TEST(AliasingSignalScreen, FixedTextsAndMarks) {
  const harness::Run r = alias_run("");
  EXPECT_EQ(r.row(3), " Forma de onda:              (setas para mudar)        (Enter : proxima tela)");
  EXPECT_EQ(r.cells(12, 80, 1), "t");
  EXPECT_EQ(r.cells(23, 3, 9), "Espectro:");
  EXPECT_EQ(r.cells(29, 80, 1), "f");
  EXPECT_EQ(r.row(30), "  0        fn=fa/2        fa                      2fa                    3fa");
  // Sample instants, 39 pixels apart, with their dots on the input.
  for (int x = 22; x <= 607; x += 39) {
    EXPECT_GT(count_colour(r, 1, x, 60, x, 330), 100) << x;
    EXPECT_GE(count_colour(r, 14, x - 2, 60, x + 2, 330), 9) << x;
  }
  EXPECT_EQ(count_colour(r, 1, 646 - 39 + 1, 60, 639, 330), 0);
  // fa, 2fa, 3fa in the spectrum.
  for (int x : {210, 400, 590}) EXPECT_EQ(count_colour(r, 14, x, 390, x, 449), 60) << x;
}

// The spectral lines of the signal (cyan) and the restored signal
// (magenta) at 190 pixels per fa.
TEST(AliasingSignalScreen, SpectrumLines) {
  struct Case {
    int hz, signal_x, restored_x;
  };
  for (const Case& c : std::vector<Case>{{1, 32, 32}, {9, 127, 103}, {24, 305, 115}, {40, 495, 115}, {48, 590, 20}}) {
    const harness::Run r = alias_run(to_hz(c.hz));
    EXPECT_GE(count_colour(r, 11, c.signal_x, 400, c.signal_x, 449), 45) << c.hz;
    if (c.restored_x != c.signal_x) {
      EXPECT_GE(count_colour(r, 13, c.restored_x, 400, c.restored_x, 449), 45) << c.hz;
    }
  }
}

// y of the magenta (restored) trace in a column, -1 if none.
int restored_trace_y(const harness::Run& r, int x) {
  for (int y = 60; y <= 330; ++y)
    if (r.pixel(x, y) == 13) return y;
  return -1;
}

TEST(AliasingSignalScreen, RestoredTraceInvertedFlatOrInPhase) {
  // Column 12 lies a quarter of an 8 Hz period in: the restored sine of
  // 8 Hz is near its top there, the inverted one near its bottom.
  const harness::Run at8 = alias_run(to_hz(8));
  const harness::Run at24 = alias_run(to_hz(24));
  EXPECT_NEAR(restored_trace_y(at8, 12), 109, 6);
  EXPECT_NEAR(restored_trace_y(at24, 12), 281, 12);
  for (int hz : {16, 32, 48}) {
    const harness::Run r = alias_run(to_hz(hz));
    EXPECT_EQ(count_colour(r, 13, 1, 60, 639, 194) + count_colour(r, 13, 1, 196, 639, 330), 0) << hz;
    EXPECT_GT(count_colour(r, 13, 1, 195, 627, 195), 200) << hz;
  }
}

// ---- second screen ------------------------------------------------------------

harness::Run diagram(const std::string& keys) { return alias_run("Enter " + keys); }

// Columns of the white tops of the sampling pulses.
std::vector<int> pulse_columns(const harness::Run& r) {
  std::vector<int> xs;
  for (int x = 385; x <= 639; ++x)
    if (r.pixel(x, 50) == 15) xs.push_back(x);
  return xs;
}

// At offset 0 the first pulse stands on the time axis, which covers it.
std::vector<int> pulses_at(int offset) {
  std::vector<int> xs;
  for (int i = 0; i <= 10; ++i)
    if (390 + 21 * i + offset != 390) xs.push_back(390 + 21 * i + offset);
  return xs;
}

TEST(AliasingDiagramScreen, Texts) {
  const harness::Run r = diagram("");
  EXPECT_EQ(r.row(1), "       Dominio da frequencia      Funcao amostra       Dominio do tempo");
  EXPECT_EQ(r.row(2), "                                                      posicao amostras:↑↓");
  EXPECT_EQ(r.row(6), "        fn       fa              2fa       ...                   1/fa");
  EXPECT_EQ(r.cells(9, 39, 5), "Sinal");
  EXPECT_EQ(r.cells(15, 36, 12), "Amostras PAM");
  EXPECT_EQ(r.cells(22, 44, 3), "...");
  EXPECT_EQ(r.cells(25, 29, 19), "Sinal reconstituido");
  EXPECT_EQ(r.row(30), "        fn=fa/2");
  EXPECT_EQ(r.ink(30, 9), 10);
  EXPECT_EQ(r.ink(30, 12), 2);
}

TEST(AliasingDiagramScreen, KeysAndLimits) {
  struct Case {
    std::string keys;
    const char* relation;
    int fmax_col;
    int offset;
  };
  const std::vector<Case> cases = {
      {"", "<", 6, 11},
      {"Right", "=", 9, 11},
      {"Right Right", ">", 12, 11},
      {times("Right", 5), ">", 12, 11},
      {"Left", "<", 6, 11},
      {times("Right", 5) + "Left", "=", 9, 11},
      {"Up", "<", 6, 12},
      {times("Up", 10), "<", 6, 21},
      {times("Up", 14), "<", 6, 21},
      {times("Down", 11), "<", 6, 0},
      {times("Down", 14) + "Up", "<", 6, 1},
      // only the extended keys change the values; the letters of their
      // scan codes and other keys just redraw
      {"'M' 'H' 'K' 'P' 'x'", "<", 6, 11},
      // Enter goes back to the first screen; the second starts afresh
      {"Right Up Enter Enter", "<", 6, 11},
  };
  for (const Case& c : cases) {
    const harness::Run r = diagram(c.keys);
    EXPECT_EQ(r.cells(11, 37, 9), std::string("fmax ") + c.relation + " fn") << c.keys;
    EXPECT_EQ(r.cells(14, c.fmax_col, 4), "fmax") << c.keys;
    EXPECT_EQ(r.row(14).size(), size_t(c.fmax_col + 3)) << c.keys;
    EXPECT_EQ(pulse_columns(r), pulses_at(c.offset)) << c.keys;
    // One sampling interval marked under "1/fa".
    EXPECT_EQ(count_colour(r, 2, 500, 102, 639, 102), 22) << c.keys;
    EXPECT_EQ(r.pixel(516 + c.offset, 102), 2) << c.keys;
  }
}

TEST(AliasingDiagramScreen, EnterReturnsToTheFirstScreenAtOneHertz) {
  const harness::Run r = alias_run("Up Up Up Enter Right Enter");
  EXPECT_EQ(r.cells(1, 46, 4), " 1.0");
  EXPECT_EQ(r.cells(3, 2, 14), "Forma de onda:");
}

// White pixels of a time-domain row (signal at 150, reconstruction at 410),
// as offsets from the row's axis; 40 pixels either way keeps the PAM
// samples of the row at 280 out.
std::vector<std::pair<int, int>> white_trace(const harness::Run& r, int axis) {
  std::vector<std::pair<int, int>> points;
  for (int x = 391; x <= 610; ++x)
    for (int dy = -40; dy <= 40; ++dy)
      if (r.pixel(x, axis + dy) == 15) points.emplace_back(x, dy);
  return points;
}

TEST(AliasingDiagramScreen, ReconstructionDiffersFromTheSignalOnlyAboveFn) {
  for (const std::string& keys : {std::string(""), std::string("Right"), std::string("Right Up Up Up")}) {
    const harness::Run r = diagram(keys);
    EXPECT_EQ(white_trace(r, 150), white_trace(r, 410)) << keys;
  }
  const harness::Run above = diagram("Right Right");
  EXPECT_NE(white_trace(above, 150), white_trace(above, 410));
  // Above fn the reconstruction depends on where the samples fall.
  const harness::Run moved = diagram("Right Right Up Up Up Up");
  EXPECT_EQ(white_trace(above, 150), white_trace(moved, 150));
  EXPECT_NE(white_trace(above, 410), white_trace(moved, 410));
}

// The harmonic lines of the signal, the sampled signal and the filtered
// signal, by fmax case (heights in pixels).
TEST(AliasingDiagramScreen, HarmonicLines) {
  struct Case {
    std::string keys;
    int a1, a3, a5;
  };
  for (const Case& c : std::vector<Case>{{"", 23, 0, 0}, {"Right", 54, 23, 0}, {"Right Right", 58, 35, 12}}) {
    const harness::Run r = diagram(c.keys);
    // The envelopes pass through the tops of the lines and may cover one pixel.
    const auto expect_line = [&](int x, int axis, int a) {
      const int h = count_colour(r, 14, x, axis - 80, x, axis - 1);
      if (a == 0) {
        EXPECT_EQ(h, 0) << c.keys << " x " << x << " axis " << axis;
      } else {
        EXPECT_NEAR(h, a, 1) << c.keys << " x " << x << " axis " << axis;
      }
    };
    expect_line(20, 200, c.a1);
    expect_line(50, 200, c.a3);
    expect_line(80, 200, c.a5);
    for (int x : {20, 155, 125, 290, 260}) expect_line(x, 330, c.a1);
    for (int x : {50, 185, 95, 320, 230}) expect_line(x, 330, c.a3);
    for (int x : {80, 215, 65, 350, 200}) expect_line(x, 330, c.a5);
    expect_line(20, 450, c.a1);
    expect_line(50, 450, c.a3);
    expect_line(65, 450, c.a5);  // the alias of the fifth harmonic
    expect_line(80, 450, 0);
  }
}

TEST(AliasingScreens, EscLeavesFromEither) {
  EXPECT_TRUE(harness::run([] { run_aliasing(); }, "Up Esc").returned);
  EXPECT_TRUE(harness::run([] { run_aliasing(); }, "Enter Right Esc").returned);
}

}  // namespace
