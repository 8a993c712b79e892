// SPDX-License-Identifier: GPL-3.0-or-later
// Ideal low-pass filter and a rectangular pulse: the header and its
// comparison of T with 1/2B, the keys and their limits, the automatic gain,
// the output against the sine integral, the pulse and the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "qd2/qd2.h"

namespace {

// Key scripts are played to the low-pass screen and the frame left at the end is checked, both as
// text cells and as pixels. The tests share one model of the screen: a pulse half-width in pixels
// around x = 320, which starts at 128 and moves by one with Up and Down, and a time scale that
// starts at 5 and doubles when Left halves B. Expected texts, edges and curve heights follow from
// those two numbers and the gain. A repeated key ends in a space, so scripts can be joined by
// plain concatenation.
std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Enters the screen directly, without the menu, so a script counts its presses from the starting
// values. The space before "wait:1" separates it from scripts such as "Up" that do not end in one.
harness::Run lowpass(const std::string& keys) { return harness::run([] { run_ideal_lowpass(); }, keys + " wait:1"); }

// Rows and columns count from 1; this is the single cell between "T" and "1/2B" on the second text
// row.
std::string comparison(const harness::Run& r) { return r.cells(2, 42, 1); }
// The label is the reciprocal of the gain: a curve drawn at gain 4 reads "0.25".
std::string gain_label(const harness::Run& r) { return r.cells(11, 3, 4); }

TEST(IdealLowpass, EntryScreenFromTheMenu) {
  const auto r = harness::run_program(qd2_program(), "Down Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), "     Resposta (V saida) de um filtro passa baixo ideal de banda B = 4000 Hz");
  EXPECT_EQ(r.row(2), "     a um pulso retangular de duracao  T > 1/2B     T = 2.01 ms.");
  EXPECT_EQ(r.row(4), "                                       T");
  EXPECT_EQ(r.row(5), "  1");
  EXPECT_EQ(r.row(8), "  0                                                                            t");
  EXPECT_EQ(r.row(11), "  1.00");
  EXPECT_EQ(r.row(24), "  0                                                                            t");
  EXPECT_EQ(r.row(27), "                                2 x 1/2B = 0.25ms");
  EXPECT_EQ(r.row(30), "         (desprezando o atraso)       <- B ->      ↑ T ↓     esc = sair");
  // Colours of the texts: first lit pixel of a cell.
  auto colour_in_cell = [&](int row, int col) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x)
        if (r.pixel(x, y) != 0) return r.pixel(x, y);
    return 0;
  };
  EXPECT_EQ(colour_in_cell(1, 6), 14);   // "Resposta"
  EXPECT_EQ(colour_in_cell(1, 26), 7);   // "de um filtro"
  EXPECT_EQ(colour_in_cell(1, 65), 10);  // "B ="
  EXPECT_EQ(colour_in_cell(1, 70), 10);  // "4000"
  EXPECT_EQ(colour_in_cell(2, 11), 13);  // "pulso"
  EXPECT_EQ(colour_in_cell(2, 40), 13);  // "T"
  EXPECT_EQ(colour_in_cell(2, 42), 15);  // ">"
  EXPECT_EQ(colour_in_cell(2, 44), 2);   // "1/2B"
  EXPECT_EQ(colour_in_cell(2, 53), 13);  // "T ="
  EXPECT_EQ(colour_in_cell(2, 57), 13);  // "2.01"
  EXPECT_EQ(colour_in_cell(4, 40), 13);
  EXPECT_EQ(colour_in_cell(11, 3), 7);
  EXPECT_EQ(colour_in_cell(27, 33), 2);
  EXPECT_EQ(colour_in_cell(30, 11), 5);  // "desprezando"
  EXPECT_EQ(colour_in_cell(30, 40), 7);  // "<-"
}

// The expected durations fit 0.0157 ms per pixel of half-width, rounded to two decimals: 128 gives
// 2.0096, shown as 2.01, and 199 gives 3.1243, shown as 3.12. The marker is 1/B, so 500 Hz gives
// 2.00 ms.
TEST(IdealLowpass, KeysAndTheirLimits) {
  struct Case {
    std::string keys;
    std::string bandwidth, duration, marker;
  };
  // Pressing past a limit and then one step back shows that surplus presses are not stored. 80 Up
  // stop at 200, so one Down gives 199; 140 Down stop at 1, so one Up gives 2, or 0.03 ms.
  // Likewise the fourth Left stays at 500 Hz and one Right returns to 1000 Hz.
  for (const Case& c : std::vector<Case>{
           {"Left", "B = 2000 Hz", "T = 2.01 ms.", "2 x 1/2B = 0.50ms"},
           {"Left Left", "B = 1000 Hz", "T = 2.01 ms.", "2 x 1/2B = 1.00ms"},
           {times(3, "Left"), "B =  500 Hz", "T = 2.01 ms.", "2 x 1/2B = 2.00ms"},
           {times(4, "Left"), "B =  500 Hz", "T = 2.01 ms.", "2 x 1/2B = 2.00ms"},
           {times(4, "Left") + "Right", "B = 1000 Hz", "T = 2.01 ms.", "2 x 1/2B = 1.00ms"},
           {"Right", "B = 4000 Hz", "T = 2.01 ms.", "2 x 1/2B = 0.25ms"},
           {"Up", "B = 4000 Hz", "T = 2.03 ms.", "2 x 1/2B = 0.25ms"},
           {"Down", "B = 4000 Hz", "T = 1.99 ms.", "2 x 1/2B = 0.25ms"},
           {times(72, "Up"), "B = 4000 Hz", "T = 3.14 ms.", "2 x 1/2B = 0.25ms"},
           {times(80, "Up") + "Down", "B = 4000 Hz", "T = 3.12 ms.", "2 x 1/2B = 0.25ms"},
           {times(127, "Down"), "B = 4000 Hz", "T = 0.02 ms.", "2 x 1/2B = 0.25ms"},
           {times(140, "Down") + "Up", "B = 4000 Hz", "T = 0.03 ms.", "2 x 1/2B = 0.25ms"},
       }) {
    SCOPED_TRACE(c.keys);
    const auto r = lowpass(c.keys);
    EXPECT_EQ(r.cells(1, 65, 11), c.bandwidth);
    EXPECT_EQ(r.cells(2, 53, 12), c.duration);
    EXPECT_EQ(r.cells(27, 33, 17), c.marker);
  }
}

// T = 1/2B where half_width / time_scale = pi / 2; "=" from 1.575 to 1.6,
// both ends included, worked out in single precision.
TEST(IdealLowpass, ComparisonOfTWithHalfTheInverseBandwidth) {
  struct Case {
    std::string keys;
    std::string sign;
  };
  // The half-width is 128 minus the Down presses, and Left takes the divisor from 5 to 10, 20 and
  // 40. At 40 a press moves the ratio by only 0.025, which is what lets two neighbouring lengths,
  // 64 and 63, both read "=". The last case reaches 63 from below, so the sign must not depend on
  // direction.
  for (const Case& c : std::vector<Case>{
           {times(119, "Down"), ">"},                     // 9 / 5
           {times(120, "Down"), "="},                     // 8 / 5 = 1.6
           {times(121, "Down"), "<"},                     // 7 / 5
           {"Left " + times(111, "Down"), ">"},           // 17 / 10
           {"Left " + times(112, "Down"), "="},           // 16 / 10
           {"Left " + times(113, "Down"), "<"},           // 15 / 10
           {times(3, "Left") + times(63, "Down"), ">"},   // 65 / 40
           {times(3, "Left") + times(64, "Down"), "="},   // 64 / 40 = 1.6
           {times(3, "Left") + times(65, "Down"), "="},   // 63 / 40 = 1.575
           {times(3, "Left") + times(66, "Down"), "<"},   // 62 / 40
           {times(3, "Left") + times(66, "Down") + "Up", "="},
       }) {
    // Scripts run to hundreds of characters, so a failure prints only the first 30.
    EXPECT_EQ(comparison(lowpass(c.keys)), c.sign) << c.keys.substr(0, 30) << "...";
  }
}

// The gain depends on the path as well as the length. Half-width 4 reads 1.00 on the way down but
// still 0.50 on the way up, and 1.00 returns only at 5. Deriving the gain from the current length
// alone would break one of these cases.
TEST(IdealLowpass, GainStepsWithThePulseLength) {
  // Going down from 128 at B = 4000 Hz, then up again from 1.
  struct Case {
    std::string keys;
    std::string label;
  };
  const std::string to_one = times(127, "Down");
  for (const Case& c : std::vector<Case>{
           {times(124, "Down"), "1.00"},  // 4
           {times(125, "Down"), "0.50"},  // 3
           {times(126, "Down"), "0.50"},  // 2
           {to_one, "0.25"},              // 1
           {to_one + "Up", "0.50"},       // 2
           {to_one + times(3, "Up"), "0.50"},
           {to_one + times(4, "Up"), "1.00"},  // 5
           {to_one + "Space Space", "0.25"},   // a redraw alone moves nothing here
           {to_one + times(3, "Left"), "0.25"},
       }) {
    // "Down " takes five characters, so a script of 620 characters is reported as 124 keys.
    EXPECT_EQ(gain_label(lowpass(c.keys)), c.label) << c.keys.size() / 5 << " keys";
  }
}

// The sine integral Si(x), by Simpson's rule in double precision.
double sine_integral(double x) {
  // Simpson's rule needs an even number of intervals. The largest argument used here is about 102,
  // which keeps the step near 0.026, fine enough to follow the sine.
  const int n = 4000;
  // For a negative x the step is negative too, so the sum yields Si(-x) = -Si(x), as needed for
  // columns left of an edge.
  const double h = x / n;
  // The limit at zero is supplied by hand, since the sum always starts at f(0) and 0 / 0 would
  // turn the whole result into NaN.
  auto f = [](double t) { return t == 0 ? 1.0 : std::sin(t) / t; };
  double s = f(0) + f(x);
  for (int i = 1; i < n; ++i) s += f(i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

// The output is the step response at the left edge minus the one at the
// right edge, each (200 / pi) Si(t / time_scale) pixels.
TEST(IdealLowpass, OutputIsTheDifferenceOfTwoStepResponses) {
  struct Case {
    std::string keys;
    double half_width, time_scale, gain;
  };
  // The gain is listed by hand because it cannot be worked out from the other two numbers; 2 and 4
  // correspond to the labels 0.50 and 0.25.
  for (const Case& c : std::vector<Case>{
           {"", 128, 5, 1},
           {times(72, "Up"), 200, 5, 1},
           {times(3, "Left"), 128, 40, 1},
           {"Left Left " + times(100, "Down"), 28, 20, 1},
           {times(125, "Down"), 3, 5, 2},
           {times(127, "Down"), 1, 5, 4},
       }) {
    SCOPED_TRACE(c.keys.substr(0, 30));
    const auto r = lowpass(c.keys);
    const double pi = 3.14159265358979;
    for (int x = 8; x <= 631; x += 3) {
      const double left = (x - (320 - c.half_width)) / c.time_scale;
      const double right = (x - (320 + c.half_width)) / c.time_scale;
      // Far from both edges of a long pulse the two integrals approach pi / 2 and -pi / 2, so the
      // difference tends to pi and the curve to 200 pixels above the zero level at y = 367.
      const double v = c.gain * 200 / pi * (sine_integral(left) - sine_integral(right));
      const int y = int(std::lround(367 - v));
      // A column without any curve pixel keeps this out-of-range value and so fails the check
      // below.
      int nearest = 1000;
      // The rows searched leave out the title, which shares colour 14, yet hold the highest
      // possible peak: two maxima of Si, 1.852 each, add up to 235.8 pixels, or about y = 131.
      for (int yy = 130; yy <= 415; ++yy)
        if (r.pixel(x, yy) == 14 && std::abs(yy - y) < std::abs(nearest - y)) nearest = yy;
      EXPECT_LE(std::abs(nearest - y), 1) << "x = " << x << ", expected y = " << y;
    }
  }
}

TEST(IdealLowpass, PulseAndMarker) {
  struct Case {
    std::string keys;
    int left, right;  // the pulse's edges
    int marker_left, marker_right;
  };
  // Pulse edges lie at 320 plus and minus the half-width, marker ends at 320 plus and minus d
  // rounded. For example 5 pi = 15.7 gives 16, hence 304 and 336, and 40 pi = 125.7 gives 126,
  // hence 194 and 446. The marker depends on B alone, so the shortest pulse leaves it unchanged.
  for (const Case& c : std::vector<Case>{
           {"", 192, 448, 304, 336},                        // d = 5 pi
           {times(127, "Down"), 319, 321, 304, 336},        // the shortest pulse keeps both edges
           {times(80, "Up") + "Left", 120, 520, 289, 351},  // d = 10 pi
           {times(3, "Left"), 192, 448, 194, 446},          // d = 40 pi
       }) {
    SCOPED_TRACE(c.keys.substr(0, 30));
    const auto r = lowpass(c.keys);
    for (int y = 67; y <= 106; ++y) {
      EXPECT_EQ(r.pixel(c.left, y), 13) << "y = " << y;
      EXPECT_EQ(r.pixel(c.right, y), 13) << "y = " << y;
    }
    EXPECT_EQ(r.pixel(c.left + 1, 67), 13);
    // At the foot the trace continues outwards from both edges, while at the top, y = 67, it must
    // stop exactly at them.
    EXPECT_EQ(r.pixel(c.left - 1, 106), 13);
    EXPECT_EQ(r.pixel(c.right + 1, 106), 13);
    EXPECT_NE(r.pixel(c.left - 1, 67), 13);  // nothing beyond the top
    EXPECT_NE(r.pixel(c.right + 1, 67), 13);
    EXPECT_EQ(r.pixel(c.left - 1, 107), 7);   // the axis below
    for (int y = 380; y <= 410; ++y) {
      EXPECT_EQ(r.pixel(c.marker_left, y), 2) << "y = " << y;
      EXPECT_EQ(r.pixel(c.marker_right, y), 2) << "y = " << y;
    }
    EXPECT_EQ(r.pixel((c.marker_left + c.marker_right) / 2, 405), 2);
    EXPECT_EQ(r.pixel(c.marker_left + 3, 404), 2);  // the arrow heads
    EXPECT_EQ(r.pixel(c.marker_right - 3, 406), 2);
  }
}

TEST(IdealLowpass, OtherKeysRedrawTheSamePictureAndEscLeaves) {
  // Both values are moved off their defaults first, so a key that wrongly reset either one would
  // change the picture.
  const auto before = lowpass("Down Left");
  const auto after = lowpass("Down Left Enter Space 'x' PgUp Home '?'");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  EXPECT_TRUE(lowpass("Up Esc").returned);
  // Back in the menu with "Fim !" selected; the next visit starts afresh.
  const auto r = harness::run_program(qd2_program(), "Down Down Enter Left Up Esc wait:1 Enter wait:1");
  EXPECT_TRUE(r.exit_screen);
  // Left and Up leave the first visit at 2000 Hz and 2.03 ms, so the starting values seen on the
  // second visit show that nothing was carried over.
  const auto again = harness::run_program(qd2_program(), "Down Down Enter Left Up Esc Down Down Enter wait:1");
  EXPECT_EQ(again.row(1), "     Resposta (V saida) de um filtro passa baixo ideal de banda B = 4000 Hz");
  EXPECT_EQ(again.cells(2, 53, 12), "T = 2.01 ms.");
}

}  // namespace
