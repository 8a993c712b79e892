// SPDX-License-Identifier: GPL-3.0-or-later
// Line-code spectra: the typed span and its limits, the four spectra one
// after another, the NRZ view with its scales and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qd1.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

harness::Run spectra(const std::string& keys) { return harness::run([] { run_line_code_spectra(); }, keys); }

// Typed span, the four spectra passed, the introduction passed: the NRZ view.
std::string typing(const std::string& typed) { return (typed.empty() ? "" : "'" + typed + "' ") + "Enter "; }
std::string nrz_view(const std::string& typed) { return typing(typed) + times(5, "Space"); }

// Column of the first "fclk" on a row, 0 if none.
int fclk_col(const harness::Run& r, int row) {
  const std::string text = r.row(row);
  const size_t at = text.find("fclk");
  return at == std::string::npos ? 0 : int(at) + 1;
}


// The topmost pixel of a colour in a column, -1 if none.
int top_of(const harness::Run& r, int x, int colour) {
  for (int y = 0; y < 480; ++y)
    if (r.pixel(x, y) == colour) return y;
  return -1;
}

TEST(LineCodeSpectra, AsksForTheSpan) {
  const auto r = harness::run_program(qd1_program(), "Down Down Down Enter wait:1");
  EXPECT_EQ(r.cells(12, 30, 19), " nulos ( 1 a 10 )? ");
  EXPECT_EQ(r.ink(12, 31), 14);  // the question in yellow
  // Text that is no number is asked again.
  const auto redo = spectra("'x' Enter");
  EXPECT_EQ(redo.row(13), "Redo from start");
  EXPECT_EQ(redo.cells(14, 1, 19), " nulos ( 1 a 10 )? ");
  EXPECT_EQ(fclk_col(spectra("'x' Enter '4' Enter"), 20), 19);
}

TEST(LineCodeSpectra, TypedSpanIsKeptWithinOneToTen) {
  struct Case {
    std::string typed;
    int fclk_col;
    double grid_spacing;  // 100 pi / nulls
  };
  for (const Case& c : std::vector<Case>{
           {"0", 76, 314.16},
           {"", 76, 314.16},  // an empty entry is 0
           {"-3", 76, 314.16},
           {"1", 76, 314.16},
           {"4", 19, 78.54},
           {"10", 7, 31.42},
           {"25", 7, 31.42},
           {"1e40", 7, 31.42},
           {"2.5", 38, 125.66},  // the label's column from N = 2 (ties to even), the curves from 2.5
           {"3.5", 19, 89.76},   // N = 4
       }) {
    const auto r = spectra(typing(c.typed));
    ASSERT_TRUE(r.finished) << c.typed;
    EXPECT_EQ(fclk_col(r, 20), c.fclk_col) << c.typed;
    EXPECT_EQ(r.cells(20, 1, 1), "0") << c.typed;
    // The first vertical grid lines past x = 0 (blue above the curves).
    const int first = int(std::lround(c.grid_spacing));
    EXPECT_EQ(r.pixel(first, 297), 1) << c.typed;
    if (2 * c.grid_spacing < 639) {
      EXPECT_EQ(r.pixel(int(std::lround(2 * c.grid_spacing)), 296), 1) << c.typed;
    }
    EXPECT_NE(r.pixel(first + 2, 296), 1) << c.typed;
  }
}

TEST(LineCodeSpectra, FourSpectraOneAfterAnother) {
  struct Stage {
    std::string keys;
    std::string names;  // row 2
  };
  for (const Stage& s : std::vector<Stage>{
           {"'1' Enter", "            NRZ"},
           {"'1' Enter Space", "            NRZ       RZ"},
           {"'1' Enter Space Esc", "            NRZ       RZ        CMI"},  // Esc is any key here
           {"'1' Enter Space Esc 'q'", "            NRZ       RZ        CMI       AMI"},
       }) {
    const auto r = spectra(s.keys);
    ASSERT_FALSE(r.returned) << s.keys;
    EXPECT_EQ(r.row(2), s.names) << s.keys;
  }
  const auto r = spectra("'1' Enter Space Space Space");
  // The names in their codes' colours.
  auto name_colour = [&](int col) {
    for (int y = 16; y < 32; ++y)
      for (int x = 8 * (col - 1); x < 8 * col; ++x)
        if (r.pixel(x, y) != 0) return r.pixel(x, y);
    return 0;
  };
  EXPECT_EQ(name_colour(13), 12);
  EXPECT_EQ(name_colour(23), 14);
  EXPECT_EQ(name_colour(33), 13);
  EXPECT_EQ(name_colour(43), 11);
  // The four combs stand side by side: around x = 100 the NRZ bar is at 99,
  // CMI at 101, RZ at 102 and AMI at 100.
  EXPECT_EQ(r.pixel(99, 288), 12);
  EXPECT_EQ(r.pixel(100, 288), 11);
  EXPECT_EQ(r.pixel(101, 288), 13);
  EXPECT_EQ(r.pixel(102, 288), 14);
  // Curve heights, 140 pixels per unit from y = 290 (one null spans 628
  // pixels, u = x / 400): NRZ starts at 2, RZ at 1; at u = pi / 4 NRZ is
  // 4 / pi.
  EXPECT_EQ(r.pixel(1, 10), 12);
  EXPECT_EQ(r.pixel(1, 150), 14);
  EXPECT_EQ(top_of(r, 314, 12), 290 - 178);
  // AMI at u = 0.5: 2 cos u sin^2 u / u = 0.806, 112.9 pixels up.
  EXPECT_EQ(r.pixel(200, 177), 11);
}

TEST(LineCodeSpectra, IntroductionThenTheLogarithmicView) {
  const auto intro = spectra("'2' Enter " + times(4, "Space"));
  EXPECT_EQ(intro.cells(11, 23, 36), "NRZ com escalas verticais Lin ou Log");
  EXPECT_EQ(intro.cells(18, 19, 45), "( A tecla <L> permite mudar de Lin para Log )");
  EXPECT_EQ(intro.ink(11, 23), 14);
  EXPECT_EQ(intro.ink(18, 19), 7);
  EXPECT_EQ(intro.row(2), "");

  const auto r = spectra(nrz_view("2"));
  EXPECT_EQ(r.cells(1, 29, 23), " Espectro do sinal NRZ ");
  EXPECT_EQ(r.row(2).substr(65), "↑↓   5 dB/div");
  EXPECT_EQ(r.row(4).substr(73), "Log.");
  EXPECT_EQ(r.cells(21, 1, 1), "0");
  EXPECT_EQ(fclk_col(r, 21), 38);
  EXPECT_EQ(r.cells(22, 38, 4), "<-->");
  // Grid: rows every 30 pixels from 310 up to 10; columns every 157.1.
  for (int y = 10; y <= 310; y += 30) EXPECT_EQ(r.pixel(639, y), 1) << y;
  for (int x : {0, 157, 314, 471, 628}) EXPECT_EQ(r.pixel(x, 317), 1) << x;
}

TEST(LineCodeSpectra, DepthOfTheBars) {
  // nulls = 1, x = 211: u = 1.055, A = 0.8243, -1.679 dB: at 5 dB/div 10.07
  // pixels below the top line (bar top at 20), at 1 dB/div 50.4 (at 60);
  // linearly 300 A = 247.3 pixels up (at 63). Bars stand one column left.
  struct Case {
    std::string keys;
    int top;
  };
  for (const Case& c : std::vector<Case>{
           {"", 20},
           {times(4, "Down"), 60},
           {times(9, "Down"), 60},
           {"'l'", 63},
           {"'L' 'l' 'L'", 63},
           {"Up Up Up Up Up", 15},  // 10 dB/div: 5.04 pixels
       }) {
    const auto r = spectra(nrz_view("1") + c.keys);
    EXPECT_EQ(top_of(r, 210, 11), c.top) << c.keys;
  }
  // Near the first null (x = 628) the depth passes 301 pixels: no bar.
  const auto r = spectra(nrz_view("1"));
  EXPECT_EQ(top_of(r, 626, 11), -1);
  EXPECT_EQ(top_of(r, 628, 11), -1);
  EXPECT_EQ(top_of(r, 0, 11), 10);  // A near 1: the bar's full height
  // Every other column carries a bar.
  EXPECT_EQ(top_of(r, 211, 11), -1);
  // Just short of the limit: over 5 nulls at 2 dB/div, x = 337 has A = 0.0999
  // (-20.01 dB), a depth of 300.2 pixels: drawn, one pixel on the zero line.
  const auto deep = spectra(nrz_view("5") + times(3, "Down"));
  EXPECT_EQ(deep.pixel(336, 310), 11);
  EXPECT_EQ(deep.pixel(336, 309), 0);
}

TEST(LineCodeSpectra, ScaleAndSpanKeys) {
  struct Case {
    std::string keys;
    std::string row2;  // from column 66
    int fclk_row, fclk_col;
  };
  for (const Case& c : std::vector<Case>{
           {"Up", "↑↓   6 dB/div", 21, 38},
           {times(7, "Up"), "↑↓   10 dB/div", 21, 38},
           {times(6, "Down"), "↑↓   1 dB/div", 21, 38},
           {"'l'", "      0,1/div", 24, 38},
           {"'L' 'l'", "↑↓   5 dB/div", 21, 38},
           {"Right", "↑↓   5 dB/div", 21, 76},
           {"Right Right", "↑↓   5 dB/div", 21, 76},
           {"Left", "↑↓   5 dB/div", 21, 25},
           {times(40, "Left"), "↑↓   5 dB/div", 21, 1},  // 39 nulls: over the "0"
           {"'l' " + times(40, "Left"), "      0,1/div", 24, 1},
       }) {
    const auto r = spectra(nrz_view("2") + c.keys);
    EXPECT_EQ(r.row(2).substr(65), c.row2) << c.keys;
    EXPECT_EQ(fclk_col(r, c.fclk_row), c.fclk_col) << c.keys;
    EXPECT_EQ(r.cells(c.fclk_row + 1, c.fclk_col, 4), "<-->") << c.keys;
  }
  // Fractions survive the keys: 2.5 + 1 = 3.5 gives N = 4, 2.5 - 1 gives 2,
  // and 0.5 is held at 1.
  EXPECT_EQ(fclk_col(spectra(nrz_view("2.5") + "Left"), 21), 19);
  EXPECT_EQ(fclk_col(spectra(nrz_view("2.5") + "Right"), 21), 38);
  EXPECT_EQ(fclk_col(spectra(nrz_view("2.5") + "Right Right"), 21), 76);
  // 39 nulls: vertical lines 8.1 pixels apart (40.5 rounds to even).
  const auto wide = spectra(nrz_view("2") + times(40, "Left"));
  for (int x : {0, 8, 16, 24, 32, 40, 49}) EXPECT_EQ(wide.pixel(x, 317), 1) << x;
}

TEST(LineCodeSpectra, DbKeysInTheLinearViewShowOnlyInTheLogarithmicOne) {
  const auto lin = spectra(nrz_view("3") + "'l'");
  const auto lin_up = spectra(nrz_view("3") + "'l' Up Up");
  EXPECT_EQ(lin_up.frame.pixels, lin.frame.pixels);
  EXPECT_EQ(lin_up.text(), lin.text());
  EXPECT_EQ(spectra(nrz_view("3") + "'l' Up Up 'l'").row(2).substr(65), "↑↓   7 dB/div");
}

TEST(LineCodeSpectra, OtherKeysRedrawAndEscLeaves) {
  const auto before = spectra(nrz_view("2") + "Up");
  const auto after = spectra(nrz_view("2") + "Up Enter Space PgUp 'x' '?'");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_FALSE(after.returned);
  EXPECT_TRUE(spectra(nrz_view("2") + "Esc").returned);
  EXPECT_TRUE(harness::run_program(qd1_program(), "Down Down Down Enter " + nrz_view("2") + "Esc wait:1 Enter")
                  .exit_screen);
}

}  // namespace
