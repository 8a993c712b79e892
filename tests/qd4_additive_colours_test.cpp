// SPDX-License-Identifier: GPL-3.0-or-later
// Additive colours: three overlapping discs of the primaries, the lenses in
// the secondary colours, white in the middle, drawn once and held until a key.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "harness.h"
#include "qd4/qd4.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

const harness::Run& picture() {
  static const harness::Run r = harness::run([] { run_additive_colours(); }, "wait:3");
  return r;
}

// The disc centres as drawn (real centres rounded, ties to even).
struct Centre {
  double x, y;
};
const Centre red{320, 173}, blue{242, 307}, green{398, 307};
constexpr double radius = 155;

double distance(double x, double y, Centre c) { return std::hypot(x - c.x, y - c.y); }

TEST(AdditiveColours, ScreenIs640x480AndWaitsForAKey) {
  const harness::Run& r = picture();
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_640x480);
}

TEST(AdditiveColours, RegionsShowTheirMixtures) {
  struct Region {
    const char* name;
    int x, y, colour;
    Rgb rgb;
  };
  const Region regions[] = {
      {"red on top", 320, 60, 12, {255, 85, 85}},
      {"blue lower left", 150, 350, 9, {85, 85, 255}},
      {"green lower right", 490, 350, 10, {85, 255, 85}},
      {"magenta between red and blue", 250, 230, 13, {255, 85, 255}},
      {"yellow between red and green", 390, 230, 14, {255, 255, 85}},
      {"cyan between blue and green", 320, 380, 11, {85, 255, 255}},
      {"white in the middle", 320, 260, 15, {255, 255, 255}},
      {"black outside", 320, 470, 0, {0, 0, 0}},
  };
  const harness::Run& r = picture();
  for (const Region& g : regions) {
    EXPECT_EQ(r.pixel(g.x, g.y), g.colour) << g.name;
    EXPECT_EQ(r.rgb(g.x, g.y), g.rgb) << g.name;
  }
}

// Every pixel clear of the circles shows the colour of the discs that hold
// it: no fill stops short and none leaks, the white one least of all (its
// region is closed only by the three white arcs).
TEST(AdditiveColours, EveryRegionIsFilledWholeAndNoFillLeaks) {
  const harness::Run& r = picture();
  int checked = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (y < 128 && (x < 160 || x >= 496)) continue;  // the labels
      const double dr = distance(x, y, red), db = distance(x, y, blue), dg = distance(x, y, green);
      if (std::fabs(dr - radius) < 2 || std::fabs(db - radius) < 2 || std::fabs(dg - radius) < 2) continue;
      const bool in_r = dr < radius, in_b = db < radius, in_g = dg < radius;
      const int expected = in_r && in_b && in_g ? 15
                           : in_r && in_b       ? 13
                           : in_r && in_g       ? 14
                           : in_b && in_g       ? 11
                           : in_r               ? 12
                           : in_b               ? 9
                           : in_g               ? 10
                                                : 0;
      ASSERT_EQ(r.pixel(x, y), expected) << "(" << x << "," << y << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 250000);
}

// The outlines are drawn again last, so every stretch of a circle shows
// the colour of one region beside it instead of the colour of the last
// full circle drawn (cyan for blue and green, yellow for red).
TEST(AdditiveColours, OutlinesTakeTheColourOfTheirRegion) {
  struct Border {
    const char* name;
    int x, y, colour;
  };
  const Border borders[] = {
      {"top of the red disc", 320, 18, 12},
      {"left of the blue disc", 87, 307, 9},
      {"bottom of the blue disc", 242, 462, 9},
      {"right of the green disc", 553, 307, 10},
      {"bottom of the green disc", 398, 462, 10},
      {"blue circle between red and magenta", 242, 152, 13},
      {"green circle between red and yellow", 398, 152, 14},
      {"red circle between white and cyan", 320, 328, 15},
  };
  const harness::Run& r = picture();
  for (const Border& b : borders) EXPECT_EQ(r.pixel(b.x, b.y), b.colour) << b.name;
}

TEST(AdditiveColours, LabelsNameThePrimariesAndMixtures) {
  struct Label {
    int row, col, colour;
    const char* text;
  };
  const Label labels[] = {
      {2, 9, 12, "R vermelho"},    {4, 9, 10, "G verde"},         {6, 9, 9, "B azul"},
      {8, 63, 15, "R+G+B branco"}, {2, 63, 11, "G+B=-R cyan"},     {4, 63, 13, "R+B=-G magenta"},
      {6, 63, 14, "R+G=-B amarelo"},
  };
  const harness::Run& r = picture();
  for (const Label& l : labels) {
    const int n = int(std::string(l.text).size());
    EXPECT_EQ(r.cells(l.row, l.col, n), l.text);
    bool other_ink = false;
    int ink = 0;
    for (int y = 16 * (l.row - 1); y < 16 * l.row; ++y) {
      for (int x = 8 * (l.col - 1); x < 8 * (l.col - 1 + n); ++x) {
        ink += r.pixel(x, y) == l.colour;
        other_ink |= r.pixel(x, y) != l.colour && r.pixel(x, y) != 0;
      }
    }
    EXPECT_GT(ink, 0) << l.text;
    EXPECT_FALSE(other_ink) << l.text;
  }
}

TEST(AdditiveColours, AnyKeyReturnsToTheMenu) {
  const harness::Run shown = harness::run_program(qd4_program(), "Down Enter wait:3");
  ASSERT_TRUE(shown.finished);
  EXPECT_EQ(shown.cells(2, 9, 10), "R vermelho");
  for (const char* key : {"Esc", "Enter", "Space", "'x'", "Up", "PgDn", "Del"}) {
    const harness::Run r = harness::run_program(qd4_program(), std::string("Down Enter wait:3 ") + key + " wait:2");
    ASSERT_TRUE(r.finished) << key;
    EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_640x480) << key;
    EXPECT_EQ(r.cells(3, 27, 26), " SIMULADOR  DIDATICO  QD-4") << key;
  }
}

}  // namespace
