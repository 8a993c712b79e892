// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing vocabulary of the screen: styled lines and boxes, rounding,
// circles and arcs with aspect, flood fill, far-off coordinates, palettes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simcore/display.h"

using namespace simcore;

namespace {

class Display : public testing::Test {
 protected:
  void SetUp() override { screen_mode(ScreenMode::graphics_640x480); }
  static int at(int x, int y) { return screen().at(x, y); }
  // Pixels of row y from x0 to x1 as a string of '#' (colour c) and '.'.
  static std::string row_bits(int y, int x0, int x1, int c = 15) {
    std::string s;
    for (int x = x0; x <= x1; ++x) s += at(x, y) == c ? '#' : '.';
    return s;
  }
  static std::string col_bits(int x, int y0, int y1, int c = 15) {
    std::string s;
    for (int y = y0; y <= y1; ++y) s += at(x, y) == c ? '#' : '.';
    return s;
  }
  // Colour c within one pixel of (x, y).
  static bool near(int x, int y, int c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (at(x + dx, y + dy) == c) return true;
    return false;
  }
  static long count(int c) {
    long n = 0;
    for (uint8_t p : screen().pixels) n += p == c;
    return n;
  }
};

TEST_F(Display, LineStyleStartsAtTheEndWithTheSmallerX) {
  line(10, 5, 25, 5, 15, 0x00FF);
  EXPECT_EQ(row_bits(5, 10, 25), "........########");
  screen_mode(ScreenMode::graphics_640x480);
  line(25, 5, 10, 5, 15, 0x00FF);  // same line drawn the other way round
  EXPECT_EQ(row_bits(5, 10, 25), "........########");
  screen_mode(ScreenMode::graphics_640x480);
  line(10, 5, 25, 5, 15, 0x3333);
  EXPECT_EQ(row_bits(5, 10, 25), "..##..##..##..##");
}

TEST_F(Display, VerticalLineStyleStartsAtItsFirstPoint) {
  line(5, 10, 5, 25, 15, 0x00FF);
  EXPECT_EQ(col_bits(5, 10, 25), "........########");
  screen_mode(ScreenMode::graphics_640x480);
  line(5, 25, 5, 10, 15, 0x00FF);
  EXPECT_EQ(col_bits(5, 10, 25), "########........");
}

TEST_F(Display, StyleLeavesUnsetBitsUntouched) {
  fill_box(0, 0, 20, 0, 4);
  line(0, 0, 15, 0, 15, 0x5555);
  EXPECT_EQ(at(0, 0), 4);
  EXPECT_EQ(at(1, 0), 15);
  EXPECT_EQ(at(16, 0), 4);
}

TEST_F(Display, BoxPatternRunsOnAroundTheSides) {
  // Perimeter order: top left to right, right side down, bottom right to
  // left, left side up; 1010... lights every other pixel of that walk.
  box(0, 0, 3, 3, 15, 0xAAAA);
  EXPECT_EQ(row_bits(0, 0, 3), "#.#.");
  EXPECT_EQ(col_bits(3, 1, 3), "#.#");
  EXPECT_EQ(row_bits(3, 0, 2), ".#.");
  EXPECT_EQ(col_bits(0, 1, 2), ".#");
  EXPECT_EQ(count(15), 6);
}

TEST_F(Display, BoxCornersAreInclusiveAndFilledBoxesToo) {
  box(10, 20, 12, 22, 3);
  EXPECT_EQ(count(3), 8);
  fill_box(30, 30, 32, 31, 9);
  EXPECT_EQ(count(9), 6);
  EXPECT_EQ(at(32, 31), 9);
}

TEST_F(Display, RealCoordinatesRoundToNearestTiesToEven) {
  pset(2.5, 3.5, 15);
  EXPECT_EQ(at(2, 4), 15);
  pset(10.49, 10.51, 14);
  EXPECT_EQ(at(10, 11), 14);
  pset(-0.5, 7, 13);  // rounds to 0: on screen
  EXPECT_EQ(at(0, 7), 13);
}

TEST_F(Display, LastPointForRelativeDrawing) {
  line(5, 5, 40, 50, 15);
  EXPECT_DOUBLE_EQ(last_point().x, 40);
  line_to(last_point().x + 10, last_point().y, 12);
  EXPECT_EQ(row_bits(50, 40, 50, 12), "###########");
  circle(100, 120, 10, 15);
  EXPECT_DOUBLE_EQ(last_point().y, 120);
}

TEST_F(Display, CircleAspectRules) {
  circle(200, 200, 50, 15);  // 640 x 480: round
  EXPECT_EQ(at(250, 200), 15);
  EXPECT_EQ(at(150, 200), 15);
  EXPECT_EQ(at(200, 150), 15);
  EXPECT_EQ(at(200, 250), 15);

  circle(400, 200, 50, 14, 0.5);  // below 1: r across, a r down
  EXPECT_EQ(at(450, 200), 14);
  EXPECT_EQ(at(400, 175), 14);
  EXPECT_NE(at(400, 150), 14);

  circle(400, 400, 40, 13, 2.0);  // above 1: r / a across, r down
  EXPECT_EQ(at(420, 400), 13);
  EXPECT_EQ(at(400, 360), 13);

  screen_mode(ScreenMode::graphics_320x200);  // default aspect 213/256
  EXPECT_DOUBLE_EQ(default_aspect(), 213.0 / 256.0);
  circle(160, 100, 48, 15);
  EXPECT_EQ(at(208, 100), 15);
  EXPECT_EQ(at(160, 100 - 40), 15);  // 48 * 213 / 256 = 39.9
  EXPECT_NE(at(160, 100 - 48), 15);
}

TEST_F(Display, ArcRunsCounterClockwiseWithYUp) {
  const double pi = 3.14159265358979;
  arc(100, 100, 40, 15, 0, pi / 2);  // upper right quarter
  EXPECT_EQ(at(140, 100), 15);
  EXPECT_EQ(at(100, 60), 15);
  EXPECT_NE(at(60, 100), 15);
  EXPECT_NE(at(100, 140), 15);
  EXPECT_TRUE(near(128, 72, 15));   // 45 degrees, up and right
  EXPECT_FALSE(near(128, 128, 15));  // not down and right

  // Wrapping through 0: from 3/2 pi on round to 1/2 pi is the right half.
  arc(300, 100, 40, 14, 3 * pi / 2, pi / 2);
  EXPECT_EQ(at(340, 100), 14);
  EXPECT_NE(at(260, 100), 14);
}

TEST_F(Display, NegativeArcAnglesDrawTheRadii) {
  const double pi = 3.14159265358979;
  arc(200, 200, 40, 15, -pi / 2, -pi);  // upper left quarter, closed as a sector
  EXPECT_EQ(col_bits(200, 165, 199), std::string(35, '#'));
  EXPECT_EQ(row_bits(200, 165, 199), std::string(35, '#'));
  EXPECT_NE(at(240, 200), 15);
}

TEST_F(Display, FloodFillStopsAtTheBorderColourOnly) {
  box(10, 10, 50, 50, 4);
  line(20, 30, 40, 30, 7);  // another colour inside is painted over
  flood_fill(30, 20, 2, 4);
  EXPECT_EQ(at(11, 11), 2);
  EXPECT_EQ(at(49, 49), 2);
  EXPECT_EQ(at(30, 30), 2);
  EXPECT_EQ(at(10, 10), 4);
  EXPECT_EQ(at(5, 5), 0);
  EXPECT_EQ(count(2), 39 * 39);
}

TEST_F(Display, FloodFillLeaksThroughAGapAndCanBeBoundedByItsOwnColour) {
  box(10, 10, 50, 50, 4);
  pset(30, 10, 0);  // gap in the top side
  flood_fill(30, 30, 2, 4);
  EXPECT_EQ(at(0, 0), 2);
  EXPECT_EQ(at(639, 479), 2);

  screen_mode(ScreenMode::graphics_640x480);
  circle(100, 100, 30, 5);
  flood_fill(100, 100, 5);
  EXPECT_EQ(at(100, 100), 5);
  EXPECT_EQ(at(100, 140), 0);
  flood_fill(100, 100, 6);  // a new colour is not bounded by the magenta circle
  EXPECT_EQ(at(0, 0), 6);
}

TEST_F(Display, FloodFillFromAnOffScreenOrBorderSeedDoesNothing) {
  box(10, 10, 50, 50, 4);
  flood_fill(-5, 30, 2, 4);
  flood_fill(10, 10, 2, 4);
  EXPECT_EQ(count(2), 0);
}

TEST_F(Display, FarCoordinatesAreClippedExactly) {
  line(-1e9, 240, 1e9, 240, 15);
  EXPECT_EQ(row_bits(240, 0, 639), std::string(640, '#'));
  line(-1000000, -1000000, 1000000, 1000000, 14);
  for (int x : {0, 1, 100, 479}) EXPECT_EQ(at(x, x), 14) << x;
  EXPECT_NE(at(10, 11), 14);
  EXPECT_EQ(count(14), 480);  // where the diagonal leaves the screen

}

// An infinite end (a figure that overflowed single precision) is a very far
// one: the line runs off the screen towards it.
TEST_F(Display, InfiniteEndsAreFarEnds) {
  line(100, 300, INFINITY, 300, 13);
  EXPECT_EQ(row_bits(300, 100, 639, 13), std::string(540, '#'));
  line(200, -INFINITY, 200, INFINITY, 9);
  EXPECT_EQ(count(9), 480);
  EXPECT_EQ(count(13), 539);  // one pixel crossed by the vertical line
}

TEST_F(Display, AbsurdCoordinatesDrawOnlyWhatIsOnScreen) {
  // Each of these lies wholly off the screen (or is not a number): the
  // picture stays as it was.
  const std::vector<uint8_t> before = screen().pixels;
  line(1e30, -1e30, -1e300, 5, 15);  // passes about 1e30 pixels above the screen
  line(NAN, 0, 100, 100, 15);
  circle(1e12, 1e12, 1e15, 15);
  circle(320, 240, 1e9, 15);
  arc(320, 240, 1e7, 15, 0.1, 0.2);
  box(-1e20, -1e20, 1e20, 1e20, 15, 0x3333);
  pset(-70000, 70000, 15);
  flood_fill(1e40, 0, 3);
  EXPECT_TRUE(screen().pixels == before);
  // Where a part of it is on the screen, just that part is drawn.
  box(-1e20, 100, 1e20, 1e20, 12);
  EXPECT_EQ(row_bits(100, 0, 639, 12), std::string(640, '#'));
  EXPECT_EQ(count(12), 640);
}

TEST_F(Display, ArcOverAWholeTurnIsTheCircle) {
  const double two_pi = 6.283185307179586;
  for (const double aspect : {1.0, 0.5, 213.0 / 256.0, 1.7}) {
    screen_mode(ScreenMode::graphics_640x480);
    circle(320, 240, 100, 15, aspect);
    const std::vector<uint8_t> whole = screen().pixels;
    screen_mode(ScreenMode::graphics_640x480);
    arc(320, 240, 100, 15, 0, two_pi, aspect);
    EXPECT_TRUE(screen().pixels == whole) << aspect;
  }
}

TEST_F(Display, FloodFillCrossesWhatHasItsColourAlready) {
  // Bounded by red, a green fill passes over a green bar inside the box
  // and reaches the far side of it.
  box(10, 10, 50, 50, 4);
  line(30, 11, 30, 49, 2);
  flood_fill(20, 30, 2, 4);
  EXPECT_EQ(at(40, 30), 2);
  EXPECT_EQ(count(2), 39 * 39);
}

TEST_F(Display, ClippedLinesKeepThePhaseOfTheirPattern) {
  // The pattern starts at the far left end, 1 600 000 pixels off screen
  // (a multiple of 16): the visible part starts on bit 15.
  line(-1600000, 5, 100, 5, 15, 0x00FF);
  EXPECT_EQ(row_bits(5, 0, 15), "........########");
  line(-1600003, 7, 100, 7, 15, 0x00FF);
  EXPECT_EQ(row_bits(7, 0, 15), ".....########...");
}

TEST(Palette, StandardColoursAndSixBitLevels) {
  screen_mode(ScreenMode::graphics_640x480);
  const std::array<uint8_t, 3> rgb16[16] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(screen().rgb(i), rgb16[i]) << i;

  screen_mode(ScreenMode::graphics_320x200_256);
  EXPECT_EQ(screen().colours(), 256);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(screen().rgb(i), rgb16[i]) << i;
  pset(10, 10, 200);
  set_palette(200, 63 + 256 * 32 + 65536 * 1);
  EXPECT_EQ(screen().rgb(screen().at(10, 10)), (std::array<uint8_t, 3>{255, 130, 4}));  // v * 255 / 63
  set_palette(200, 0);
  EXPECT_EQ(screen().rgb(screen().at(10, 10)), (std::array<uint8_t, 3>{0, 0, 0}));

  set_palette(20, 63);
  screen_mode(ScreenMode::graphics_320x200_256);  // a new mode restores the defaults
  EXPECT_EQ(screen().rgb(20), (std::array<uint8_t, 3>{57, 57, 57}));
}

TEST(Palette, DefaultOf256ColoursOverAllItsRanges) {
  // 16 to 31 a grey ramp; 32 to 247 nine rings of 24 hues (three
  // intensities, each at three saturations) from blue round through magenta,
  // red, yellow, green and cyan; 248 to 255 black. Levels 0 to 63.
  screen_mode(ScreenMode::graphics_320x200_256);
  const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  auto level = [](int entry, int shift) { return int(screen().palette[size_t(entry)] >> shift & 63); };
  for (int i = 0; i < 16; ++i)
    for (int shift : {0, 8, 16}) EXPECT_EQ(level(16 + i, shift), greys[i]) << 16 + i;
  const int rings[9][5] = {{0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                           {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                           {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Which of a ring's five levels each of red, green and blue takes, hue by hue.
  const int wheel[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
                            {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
                            {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int ring = 0; ring < 9; ++ring)
    for (int hue = 0; hue < 24; ++hue) {
      const int entry = 32 + 24 * ring + hue;
      EXPECT_EQ(level(entry, 0), rings[ring][wheel[hue][0]]) << entry;
      EXPECT_EQ(level(entry, 8), rings[ring][wheel[hue][1]]) << entry;
      EXPECT_EQ(level(entry, 16), rings[ring][wheel[hue][2]]) << entry;
    }
  for (int entry = 248; entry < 256; ++entry) EXPECT_EQ(screen().palette[size_t(entry)], 0u) << entry;
}

TEST(Modes, SizesAndGrids) {
  const struct {
    ScreenMode m;
    int w, h, cols, rows;
  } cases[] = {{ScreenMode::graphics_640x480, 640, 480, 80, 30},
               {ScreenMode::graphics_320x200, 320, 200, 40, 25},
               {ScreenMode::graphics_320x200_256, 320, 200, 40, 25},
               {ScreenMode::text_80x25, 640, 400, 80, 25}};
  for (const auto& c : cases) {
    screen_mode(c.m);
    EXPECT_EQ(screen().width, c.w);
    EXPECT_EQ(screen().height, c.h);
    EXPECT_EQ(screen().cols, c.cols);
    EXPECT_EQ(screen().rows, c.rows);
  }
}

TEST(TextCells, OpaqueCellsAndTheGlyphsNeeded) {
  screen_mode(ScreenMode::graphics_640x480);
  fill_box(0, 0, 639, 479, 4);
  draw_cell(2, 3, U'ç', 14, 0);
  long glyph = 0, ground = 0;
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 24; ++x) (screen().at(x, y) == 14 ? glyph : ground) += screen().at(x, y) == 0 || screen().at(x, y) == 14;
  EXPECT_GT(glyph, 8);
  EXPECT_EQ(glyph + ground, 128);  // the whole cell, nothing of the red left
  EXPECT_EQ(screen().at(24, 16), 4);

  // Every accented letter of Portuguese and the two arrows have a glyph of
  // their own, unlike a character the font lacks (drawn as '?').
  auto shape = [](char32_t c) {
    screen_mode(ScreenMode::graphics_640x480);
    draw_cell(1, 1, c, 15, 0);
    std::string s;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) s += screen().at(x, y) ? '#' : '.';
    return s;
  };
  const std::string unknown = shape(U'\U0001F600');
  for (char32_t c : std::u32string(U"áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇ↑↓"))
    EXPECT_NE(shape(c), unknown) << uint32_t(c);
}

// What the screen shows as text (for screen readers): the text grid, less
// the cells that later drawing covered or crossed.
TEST(TextCells, ShownTextLeavesOutCellsDrawnOver) {
  screen_mode(ScreenMode::graphics_640x480);
  const std::u32string row = U"ab cd ef";
  const auto* cells = reinterpret_cast<const uint32_t*>(row.data());
  draw_cells(2, 1, cells, int(row.size()), 14, 0);
  draw_cells(3, 1, cells, 2, 14, 14);  // ink on paper of its own colour: not seen
  draw_cells(4, 1, cells, 2, 15, 1);
  fill_box(24, 16, 31, 31, 0);  // "c" wiped out
  fill_box(32, 22, 39, 27, 4);  // "d" crossed by a band
  line(48, 17, 55, 17, 14);     // "e"'s paper marked in its ink's colour: still an "e"
  fill_box(0, 48, 7, 63, 1);    // the "a" of row 4 covered in its paper's colour
  const auto starts = [](const std::string& s, const std::string& with) { return s.substr(0, with.size()) == with; };
  EXPECT_TRUE(starts(screen().text_dump(), "\nab cd ef\nab\nab\n\n")) << screen().text_dump();  // the grid keeps them all
  EXPECT_TRUE(starts(shown_text(), "\nab    ef\n\n b\n\n")) << shown_text();
  // The text screens too; and a cleared screen shows nothing.
  screen_mode(ScreenMode::text_80x25);
  draw_cells(1, 1, cells, 2, 7, 0);
  EXPECT_TRUE(starts(shown_text(), "ab\n\n"));
  clear_screen();
  EXPECT_EQ(shown_text(), std::string(25, '\n'));
}

}  // namespace
