// SPDX-License-Identifier: GPL-3.0-or-later
// Colour bars and grey scale: eight colour bars over the greys of their
// luminance, in a grey frame, drawn once and held until a key.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "harness.h"
#include "qd4/qd4.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

const harness::Run& picture() {
  static const harness::Run r = harness::run([] { run_colour_bars(); }, "wait:3");
  return r;
}

uint8_t eight_bit(int six) { return uint8_t((2 * six * 255 + 63) / 126); }
int bar_left(int k) { return 12 + 37 * k; }

struct Bar {
  const char* name;
  int colour;
  Rgb rgb;
  int grey;        // attribute under the bar
  int grey_level;  // 63 x luminance, rounded
};
const Bar bars[8] = {
    {"white", 15, {255, 255, 255}, 15, 63}, {"yellow", 14, {255, 255, 85}, 26, 56},
    {"cyan", 11, {85, 255, 255}, 25, 44},   {"green", 10, {85, 255, 85}, 24, 37},
    {"magenta", 13, {255, 85, 255}, 23, 26}, {"red", 12, {255, 85, 85}, 22, 19},
    {"blue", 9, {85, 85, 255}, 21, 7},      {"black", 0, {0, 0, 0}, 0, 0},
};

TEST(ColourBars, ScreenIs320x200WithProgrammablePalette) {
  const harness::Run& r = picture();
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_320x200_256);
}

// Each bar above the grey of its luminance; the greys fall from white on
// the left to black on the right.
TEST(ColourBars, BarsOverTheGreysOfTheirLuminance) {
  const harness::Run& r = picture();
  int previous = 64;
  for (int k = 0; k < 8; ++k) {
    const Bar& b = bars[k];
    SCOPED_TRACE(b.name);
    const int x = bar_left(k) + 18;
    EXPECT_EQ(r.pixel(x, 50), b.colour);
    EXPECT_EQ(r.rgb(x, 50), b.rgb);
    EXPECT_EQ(r.pixel(x, 150), b.grey);
    const uint8_t v = eight_bit(b.grey_level);
    EXPECT_EQ(r.rgb(x, 150), (Rgb{v, v, v}));
    EXPECT_LT(b.grey_level, previous);
    previous = b.grey_level;
  }
  EXPECT_EQ(r.rgb(bar_left(0) + 18, 150), r.rgb(bar_left(0) + 18, 50)) << "white ends both rows";
  EXPECT_EQ(r.rgb(bar_left(7) + 18, 150), r.rgb(bar_left(7) + 18, 50)) << "black ends both rows";
}

// Neighbouring bars share a column, which the later bar covers; the rows
// share the line y = 100, which belongs to the lower row.
TEST(ColourBars, SharedEdgesBelongToTheLaterBox) {
  const harness::Run& r = picture();
  for (int k = 1; k < 8; ++k) {
    SCOPED_TRACE(bars[k].name);
    EXPECT_EQ(r.pixel(bar_left(k) - 1, 50), bars[k - 1].colour);
    EXPECT_EQ(r.pixel(bar_left(k), 50), bars[k].colour);
    EXPECT_EQ(r.pixel(bar_left(k), 150), bars[k].grey);
  }
  for (int k = 0; k < 8; ++k) {
    const int x = bar_left(k) + 18;
    EXPECT_EQ(r.pixel(x, 99), bars[k].colour) << bars[k].name;
    EXPECT_EQ(r.pixel(x, 100), bars[k].grey) << bars[k].name;
  }
}

// The grey frame (3,1)-(317,199): 9 pixels round the pattern, black outside.
TEST(ColourBars, FrameSurroundsThePattern) {
  const harness::Run& r = picture();
  struct Point {
    int x, y, colour;
  };
  const Point points[] = {
      {3, 1, 7},    {317, 199, 7}, {317, 1, 7},    {3, 199, 7},  {2, 100, 0},  {318, 100, 0}, {160, 0, 0},
      {11, 50, 7},  {12, 50, 15},  {308, 50, 0},   {309, 50, 7}, {160, 9, 7},  {160, 10, 13}, {160, 190, 23},
      {160, 191, 7},
  };
  for (const Point& p : points) EXPECT_EQ(r.pixel(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
  EXPECT_EQ(r.rgb(3, 1), (Rgb{170, 170, 170}));
}

TEST(ColourBars, AnyKeyReturnsToTheMenu) {
  const harness::Run shown = harness::run_program(qd4_program(), "Down Down Down Down Enter wait:3");
  ASSERT_TRUE(shown.finished);
  EXPECT_EQ(shown.frame.mode, simcore::ScreenMode::graphics_320x200_256);
  for (const char* key : {"Esc", "Enter", "Space", "'x'", "Up", "PgDn", "Del"}) {
    const harness::Run r =
        harness::run_program(qd4_program(), std::string("Down Down Down Down Enter wait:3 ") + key + " wait:2");
    ASSERT_TRUE(r.finished) << key;
    EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_640x480) << key;
    EXPECT_EQ(r.cells(3, 27, 26), " SIMULADOR  DIDATICO  QD-4") << key;
  }
}

}  // namespace
