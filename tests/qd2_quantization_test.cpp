// SPDX-License-Identifier: GPL-3.0-or-later
// Linear quantization: the amplitude steps, the levels, the error band and
// the texts, through the headless program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "qd2/qd2.h"
#include "qd2/quantization.h"

namespace {

harness::Run quant_run(const std::string& keys) { return harness::run([] { run_quantization(); }, keys + " wait:1"); }

std::string times(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The signal's peak, read off the screen: the top of the yellow trace above
// the zero level at y = 300.
int drawn_peak(const harness::Run& r) {
  for (int y = 0; y < 300; ++y)
    for (int x = 1; x <= 639; ++x)
      if (r.pixel(x, y) == 14) return 300 - y;
  return 0;
}

// Rows holding a colour between two columns.
std::set<int> rows_of(const harness::Run& r, int colour, int x1, int x2) {
  std::set<int> rows;
  for (int y = 0; y < 480; ++y)
    for (int x = x1; x <= x2; ++x)
      if (r.pixel(x, y) == colour) {
        rows.insert(y);
        break;
      }
  return rows;
}

TEST(QuantizationKeys, AmplitudeStepsAndLimits) {
  struct Case {
    std::string keys;
    int peak;
  };
  const std::vector<Case> cases = {
      {"", 220},
      {"Down", 214},
      {"Down Down", 208},
      {times("Down", 3), 202},
      {times("Down", 82), 18},
      {times("Down", 83), 17},
      {times("Down", 120), 17},  // 17 / 1.03 rounds back to 17: 10 is never reached
      {times("Down", 120) + "Up", 18},
      {times("Down", 120) + times("Up", 33), 50},  // one a press up to 50
      {times("Down", 120) + times("Up", 34), 52},
      {times("Down", 120) + times("Up", 200), 300},
      {"Up", 227},
      {times("Up", 9), 287},
      {times("Up", 10), 296},
      {times("Up", 11), 300},  // 296 x 1.03 is clamped
      {times("Up", 11) + "Down", 291},
      {"'a' Right Left", 220},
  };
  for (const Case& c : cases) EXPECT_EQ(drawn_peak(quant_run(c.keys)), c.peak) << c.keys;
}

TEST(QuantizationKeys, AmplitudeRoundingTiesToEven) {
  // 17 / 1.03 = 16.50...: just above the tie, it rounds to 17.
  EXPECT_EQ(quantization::lowered_peak(17), 17);
  EXPECT_EQ(quantization::lowered_peak(18), 17);
  EXPECT_EQ(quantization::raised_peak(17), 18);
  EXPECT_EQ(quantization::raised_peak(300), 309);  // the clamp is the caller's
  EXPECT_EQ(quantization::level_count(20), 15);
  EXPECT_EQ(quantization::level_count(35), 9);
  EXPECT_EQ(quantization::level_count(40), 8);  // 7.5: ties to even
  EXPECT_EQ(quantization::level_count(50), 6);
}

// Quantization levels (green, style 0007, to x = 630) at whole steps above
// the zero level, which the axis covers; decision levels (red, dashed, to
// x = 639) halfway between, rounded to even. Levels above the top of the
// screen are clipped.
TEST(QuantizationScreen, LevelsForTheStep) {
  struct Case {
    std::string keys;
    std::set<int> quantization, decision, band;
  };
  const std::vector<Case> cases = {
      {times("Left", 15),
       {280, 260, 240, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0},
       {290, 270, 250, 230, 210, 190, 170, 150, 130, 110, 90, 70, 50, 30, 10},
       {390, 410}},
      {times("Left", 30), {280, 260, 240, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0},
       {290, 270, 250, 230, 210, 190, 170, 150, 130, 110, 90, 70, 50, 30, 10}, {390, 410}},
      {"", {265, 230, 195, 160, 125, 90, 55, 20}, {282, 248, 212, 178, 142, 108, 72, 38, 2}, {382, 418}},
      {"Right", {264, 228, 192, 156, 120, 84, 48, 12}, {282, 246, 210, 174, 138, 102, 66, 30}, {382, 418}},
      {times("Right", 15), {250, 200, 150, 100, 50, 0}, {275, 225, 175, 125, 75, 25}, {375, 425}},
      {times("Right", 30), {250, 200, 150, 100, 50, 0}, {275, 225, 175, 125, 75, 25}, {375, 425}},
  };
  for (const Case& c : cases) {
    const harness::Run r = quant_run(c.keys);
    EXPECT_EQ(rows_of(r, 2, 300, 630), c.quantization) << c.keys;
    EXPECT_EQ(rows_of(r, 4, 632, 639), c.decision) << c.keys;
    EXPECT_EQ(rows_of(r, 8, 632, 639), c.band) << c.keys;
    EXPECT_EQ(r.pixel(100, 300), 7) << c.keys;
    EXPECT_EQ(r.pixel(635, 400), 7) << c.keys;
  }
}

// The error trace (magenta) stays between the dashed lines of plus and
// minus half a step, whatever the step and amplitude; the only other
// magenta is the label on text row 22.
TEST(QuantizationScreen, ErrorStaysInItsBand) {
  const std::vector<std::string> cases = {
      "",
      times("Left", 15),
      times("Right", 15),
      "Right",
      times("Left", 14),
      times("Up", 11),
      times("Down", 120),
      times("Down", 120) + times("Left", 15),
      times("Up", 11) + times("Right", 15),
      times("Down", 40) + times("Right", 7),
  };
  for (const std::string& keys : cases) {
    const harness::Run r = quant_run(keys);
    const std::set<int> band = rows_of(r, 8, 632, 639);
    ASSERT_EQ(band.size(), 2u) << keys;
    const int top = *band.begin(), bottom = *band.rbegin();
    int inside = 0;
    for (int y = 0; y < 480; ++y) {
      if (y >= 21 * 16 && y < 22 * 16) continue;
      for (int x = 0; x < 640; ++x) {
        if (r.pixel(x, y) != 13) continue;
        ASSERT_TRUE(y >= top && y <= bottom) << keys << ": error at (" << x << "," << y << ") outside " << top << ".." << bottom;
        ++inside;
      }
    }
    EXPECT_GT(inside, 639) << keys;
  }
}

TEST(QuantizationScreen, TextsAndTheirColours) {
  const harness::Run r = quant_run("");
  EXPECT_EQ(r.row(1), "          Niveis de quantizacao <-->               Niveis de decisao");
  EXPECT_EQ(r.row(22), "           Erro de quantizacao = Sinal quantizado - Sinal original ↑↓");
  EXPECT_EQ(r.row(30), "  Relacao Sinal/ruido de quantizacao(dB) = 1,76 + 6,02 n.bits - 20log(Amax/A)");
  auto glyph_colour = [&](int row, int col) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x)
        if (r.pixel(x, y) != 0 && r.pixel(x, y) != 14 && r.pixel(x, y) != 10) return r.pixel(x, y);
    return 0;
  };
  EXPECT_EQ(glyph_colour(1, 12), 2);   // Niveis de quantizacao
  EXPECT_EQ(glyph_colour(1, 33), 8);   // <-->
  EXPECT_EQ(glyph_colour(1, 52), 4);   // Niveis de decisao
  EXPECT_EQ(glyph_colour(22, 12), 13);  // Erro
  EXPECT_EQ(glyph_colour(22, 32), 15);  // =
  EXPECT_EQ(glyph_colour(22, 68), 8);   // arrows
  EXPECT_EQ(glyph_colour(30, 3), 7);
}

TEST(QuantizationScreen, KeyWithoutFunctionRedrawsTheSamePictureAndEscLeaves) {
  EXPECT_EQ(quant_run("'a' '?' Enter").frame.pixels, quant_run("").frame.pixels);
  EXPECT_EQ(quant_run("Down 'a'").frame.pixels, quant_run("Down").frame.pixels);
  EXPECT_TRUE(harness::run([] { run_quantization(); }, "Up Esc").returned);
  // Every visit starts from amplitude 220 and step 35.
  const harness::Run again =
      harness::run_program(qd2_program(), "Up Enter Up Up Right Esc wait:1 Up Enter wait:1");
  EXPECT_EQ(again.frame.pixels, quant_run("").frame.pixels);
}

}  // namespace
