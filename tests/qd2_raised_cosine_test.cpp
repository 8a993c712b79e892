// SPDX-License-Identifier: GPL-3.0-or-later
// Raised-cosine filter responses: the roll-off steps and their limits, the
// impulse response and the amplitude response against the textbook
// formulas, the zero crossings on the ticks, the fixed texts and the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "qd2/qd2.h"
#include "qd2/raised_cosine.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

harness::Run raised(const std::string& keys) { return harness::run([] { run_raised_cosine(); }, keys + " wait:1"); }

std::string roll_off_label(const harness::Run& r) { return r.cells(30, 68, 3); }

// The row of column x, among y0 to y1, of the pixel of a colour nearest to y;
// 1000 if there is none.
int nearest_row(const harness::Run& r, int x, int y, int colour, int y0, int y1) {
  int nearest = 1000;
  for (int yy = y0; yy <= y1; ++yy)
    if (r.pixel(x, yy) == colour && std::abs(yy - y) < std::abs(nearest - y)) nearest = yy;
  return nearest;
}

const double pi = 3.14159265358979;

TEST(RaisedCosine, EntryScreenFromTheMenu) {
  const auto r = harness::run_program(qd2_program(), "Down Down Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(30), "     Respostas impulsional e de amplitude do filtro com roll-off = 0.0   (↑↓)");
  EXPECT_EQ(r.row(22), std::string(79, ' ') + "t");
  EXPECT_EQ(r.row(15), std::string(42, ' ') + "0                B              2B   f");
  EXPECT_EQ(r.row(2), std::string(42, ' ') + "1");
  EXPECT_EQ(r.row(20), std::string(62, ' ') + "1/2B");
  auto colour_in_cell = [&](int row, int col) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x)
        if (r.pixel(x, y) != 0) return r.pixel(x, y);
    return 0;
  };
  // The words are coloured like the curves they name.
  for (auto [col, colour] : std::vector<std::pair<int, int>>{
           {6, 7}, {16, 10}, {28, 7}, {33, 14}, {43, 7}, {57, 13}, {68, 13}, {74, 7}, {75, 7}}) {
    EXPECT_EQ(colour_in_cell(30, col), colour) << "column " << col;
  }
  int t_pixels = 0;  // the "t" cell, crossed by the last tick
  for (int y = 336; y < 352; ++y)
    for (int x = 632; x < 640; ++x) t_pixels += r.pixel(x, y) == 10;
  EXPECT_GT(t_pixels, 4);
  EXPECT_EQ(colour_in_cell(15, 60), 14);
  EXPECT_EQ(colour_in_cell(20, 63), 2);
  // Axes, the 1/2B interval, the dashed origin and ticks, the panel.
  EXPECT_EQ(r.pixel(300, 350), 7);
  EXPECT_EQ(r.pixel(500, 325), 2);
  EXPECT_EQ(r.pixel(476, 325), 2);
  EXPECT_EQ(r.pixel(553, 325), 2);
  EXPECT_EQ(r.pixel(238, 102), 7);
  EXPECT_EQ(r.pixel(238, 100), 0);
  EXPECT_EQ(r.pixel(396, 378), 7);
  EXPECT_EQ(r.pixel(396, 380), 0);
  EXPECT_EQ(r.pixel(350, 100), 7);
  EXPECT_EQ(r.pixel(620, 220), 7);
  EXPECT_EQ(r.pixel(475, 200), 14);  // the ideal filter's edge over the dashed mark
}

TEST(RaisedCosine, RollOffStepsInSinglePrecision) {
  struct Case {
    std::string keys;
    std::string label;
  };
  for (const Case& c : std::vector<Case>{
           {"", "0.0"},
           {"Down", "0.0"},
           {"Up", "0.1"},
           {"Up Up Up", "0.3"},
           {times(9, "Up"), "0.9"},
           {times(10, "Up"), "1.0"},
           {times(11, "Up"), "1.0"},
           {times(10, "Up") + "Down", "0.9"},
           // from above 0.2 lies just below 0.2: the next step skips 0.1
           {times(10, "Up") + times(8, "Down"), "0.2"},
           {times(10, "Up") + times(9, "Down"), "0.0"},
           // from below the step reaches 0.1
           {"Up Up Down", "0.1"},
           {"Up Up Down Down", "0.0"},
           {times(10, "Up") + times(9, "Down") + "Up", "0.1"},
       }) {
    EXPECT_EQ(roll_off_label(raised(c.keys)), c.label) << c.keys;
  }
}

// Impulse response sin(u)/u cos(r u) / (1 - (2 r u / pi)^2) against the
// drawn curve, u = 0.0397 x - 3 pi, 350 pixels per unit above y = 350.
TEST(RaisedCosine, ImpulseResponse) {
  struct Case {
    std::string keys;
    double r;
  };
  for (const Case& c : std::vector<Case>{
           {"", 0},
           {"Up Up Up", 0.3},
           {times(5, "Up"), 0.5},
           {times(10, "Up") + times(8, "Down"), 0.2},
           {times(10, "Up"), 1},
       }) {
    SCOPED_TRACE(c.keys);
    const auto r = raised(c.keys);
    for (int x = 2; x <= 631; ++x) {
      if ((x - 1) % 79 == 0) continue;  // the ticks are drawn over the curve
      const double u = 0.0397 * x - 3 * 3.14159;
      const double d = 1 - 4 * c.r * c.r * u * u / (pi * pi);
      const double h = std::sin(u) / u * (std::fabs(d) < 1e-9 ? pi / 4 : std::cos(c.r * u) / d);
      const int y = int(std::lround(350 - 350 * h));
      EXPECT_LE(std::abs(nearest_row(r, x, y, 10, 0, 460) - y), 1) << "x = " << x << ", expected y = " << y;
    }
    // The peak touches the top of the screen.
    EXPECT_EQ(r.pixel(237, 0), 10);
  }
}

TEST(RaisedCosine, ZeroCrossingsFallOnTheTicks) {
  const auto r = raised("");
  for (int tick : {80, 159, 317, 396, 475, 554}) {
    const int before = nearest_row(r, tick - 2, 350, 10, 0, 460);
    const int after = nearest_row(r, tick + 2, 350, 10, 0, 460);
    EXPECT_LT((before - 350) * (after - 350), 0) << "tick " << tick << ": " << before << ", " << after;
  }
  // A larger roll-off leaves much smaller tails: the greatest swing beyond
  // the third tick right of the peak.
  auto tail_swing = [](const harness::Run& run) {
    int swing = 0;
    for (int x = 400; x <= 630; ++x)
      if ((x - 1) % 79 != 0) swing = std::max(swing, std::abs(nearest_row(run, x, 350, 10, 0, 460) - 350));
    return swing;
  };
  EXPECT_GE(tail_swing(r), 20);
  EXPECT_LE(tail_swing(raised(times(10, "Up"))), 2);
}

// Amplitude response 1 up to B(1 - r), half a cosine down to 0 at B(1 + r),
// on the panel: 125 pixels per B from x = 350, 200 per unit up from y = 220.
TEST(RaisedCosine, AmplitudeResponse) {
  struct Case {
    std::string keys;
    double r;
  };
  for (const Case& c : std::vector<Case>{
           {"", 0},
           {"Up", 0.1},
           {times(5, "Up"), 0.5},
           {times(10, "Up") + times(8, "Down"), 0.2},
           {times(10, "Up"), 1},
       }) {
    SCOPED_TRACE(c.keys);
    const auto r = raised(c.keys);
    for (int f = 0; f <= 250; ++f) {
      const double low = 125 * (1 - c.r), high = 125 * (1 + c.r);
      if (f == low || f == high) continue;  // nothing is drawn on the band edges
      const double a = f < low ? 1 : f > high ? 0 : 0.5 * (1 + std::cos(pi * (f - low) / (2 * 125 * c.r)));
      const int y = int(std::lround(220 - 200 * a));
      EXPECT_LE(std::abs(nearest_row(r, 350 + f, y, 14, 15, 222) - y), 2) << "f = " << f << ", expected y = " << y;
    }
  }
  // r = 0: the vertical edge at B; at r = 1 the transition reaches 2B, where
  // nothing is drawn.
  const auto ideal = raised("");
  for (int y = 20; y <= 220; ++y) EXPECT_EQ(ideal.pixel(475, y), 14) << "y = " << y;
  EXPECT_EQ(ideal.pixel(600, 220), 14);
  const auto full = raised(times(10, "Up"));
  EXPECT_EQ(full.pixel(600, 220), 7);
  EXPECT_EQ(full.pixel(475, 148), 8);  // only the dashed mark of B
  EXPECT_EQ(full.pixel(475, 120), 14);
}

TEST(RaisedCosine, ResponseKeepsItsLimitWhereTheDenominatorVanishes) {
  // r u = pi / 2 makes cos(r u) / (1 - (2 r u / pi)^2) 0 / 0; its limit is
  // pi / 4. Exactly there and one step of single precision beside it the
  // response stays finite and joins its neighbours.
  const float p = 3.14159f;
  struct Case {
    float r, u;
  };
  for (const Case& c : std::vector<Case>{{1.0f, p / 2}, {0.5f, -p}, {0.25f, 2 * p}}) {
    const double expected = std::sin(double(c.u)) / double(c.u) * pi / 4;
    for (float u : {c.u, std::nextafter(c.u, 0.0f), std::nextafter(c.u, 10.0f)}) {
      const float h = raised_cosine::impulse_response(c.r, u);
      EXPECT_TRUE(std::isfinite(h)) << c.r;
      EXPECT_NEAR(h, expected, 1e-4) << c.r;
    }
    EXPECT_NEAR(raised_cosine::impulse_response(c.r, c.u * 1.001f), expected, 2e-3) << c.r;
    EXPECT_NEAR(raised_cosine::impulse_response(c.r, c.u * 0.999f), expected, 2e-3) << c.r;
  }
  for (float r : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(raised_cosine::impulse_response(r, 0), 1.0f) << r;
}

TEST(RaisedCosine, OtherKeysRedrawTheSamePictureAndEscLeaves) {
  const auto before = raised("Up Up");
  const auto after = raised("Up Up Enter Left Right PgUp 'x' Space");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  EXPECT_TRUE(raised("Up Esc").returned);
  const auto r = harness::run_program(qd2_program(), "Down Down Down Enter Up Esc wait:1 Enter wait:1");
  EXPECT_TRUE(r.exit_screen);
  const auto again = harness::run_program(qd2_program(), "Down Down Down Enter Up Esc Down Down Down Enter wait:1");
  EXPECT_EQ(roll_off_label(again), "0.0");
}

}  // namespace
