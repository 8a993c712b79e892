// SPDX-License-Identifier: GPL-3.0-or-later
// Hue and saturation: 216 samples of six levels of R, G and B, one palette
// entry each, shown in three panels, drawn once and held until a key.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "harness.h"
#include "qd4/qd4.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

const harness::Run& picture() {
  static const harness::Run r = harness::run([] { run_hue_saturation(); }, "wait:3");
  return r;
}

uint32_t packed(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }
int level(int step) { return 9 + 10 * step; }  // steps 0 to 5: 9, 19, ..., 59
uint8_t eight_bit(int six) { return uint8_t((2 * six * 255 + 63) / 126); }

// Top left corner of the sample of steps (ir, ig, ib) in each panel: the
// block is chosen by the background primary, the other two run across and
// down inside it.
struct Corner {
  int x, y;
};
Corner top_panel(int ir, int ig, int ib) { return {54 * ig + 8 * ir, 10 + 8 * ib}; }     // fundo G
Corner middle_panel(int ir, int ig, int ib) { return {54 * ir + 8 * ib, 74 + 8 * ig}; }  // fundo R
Corner bottom_panel(int ir, int ig, int ib) { return {54 * ib + 8 * ig, 138 + 8 * ir}; }  // fundo B

TEST(HueSaturation, ScreenIs320x200WithProgrammablePalette) {
  const harness::Run& r = picture();
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_320x200_256);
}

// Entries 1 to 216 in loop order, red outermost; entry 0 and 217 to 255 keep
// the mode's defaults.
TEST(HueSaturation, PaletteHoldsEveryMixtureOnce) {
  const harness::Run& r = picture();
  struct Entry {
    int attr;
    uint32_t r, g, b;
  };
  for (const Entry& e : {Entry{1, 9, 9, 9}, {2, 9, 9, 19}, {7, 9, 19, 9}, {37, 19, 9, 9}, {158, 49, 29, 19},
                         {216, 59, 59, 59}}) {
    EXPECT_EQ(r.frame.palette[size_t(e.attr)], packed(e.r, e.g, e.b)) << "entry " << e.attr;
  }
  simcore::screen_mode(simcore::ScreenMode::graphics_320x200_256);
  const auto defaults = simcore::screen().palette;
  EXPECT_EQ(r.frame.palette[0], defaults[0]);
  for (size_t i = 217; i < 256; ++i) EXPECT_EQ(r.frame.palette[i], defaults[i]) << "entry " << i;
}

// Every sample appears in all three panels in its own colour: checked in
// the middle of each sample, which no neighbour covers.
TEST(HueSaturation, EverySampleSitsInItsBlockInEachPanel) {
  const harness::Run& r = picture();
  for (int ir = 0; ir < 6; ++ir) {
    for (int ig = 0; ig < 6; ++ig) {
      for (int ib = 0; ib < 6; ++ib) {
        const Rgb colour{eight_bit(level(ir)), eight_bit(level(ig)), eight_bit(level(ib))};
        for (Corner c : {top_panel(ir, ig, ib), middle_panel(ir, ig, ib), bottom_panel(ir, ig, ib)}) {
          ASSERT_EQ(r.rgb(c.x + 4, c.y + 4), colour)
              << "steps (" << ir << "," << ig << "," << ib << ") at (" << c.x << "," << c.y << ")";
        }
      }
    }
  }
}

TEST(HueSaturation, DarkestAndBrightestAtTheEndsOfEveryPanel) {
  const harness::Run& r = picture();
  const Rgb darkest{36, 36, 36}, brightest{239, 239, 239};
  for (int top : {10, 74, 138}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(r.pixel(0, top), 1);
    EXPECT_EQ(r.rgb(0, top), darkest);
    EXPECT_EQ(r.pixel(318, top + 47), 216);
    EXPECT_EQ(r.rgb(318, top + 47), brightest);
    // Nothing beyond the panel.
    EXPECT_EQ(r.pixel(319, top + 47), 0);
    EXPECT_EQ(r.pixel(318, top + 48), 0);
    EXPECT_EQ(r.pixel(0, top - 1), 0);
  }
}

// Neighbouring samples share a column, which the later sample covers; the
// last sample of a block keeps its own, and a gap of 5 columns follows.
TEST(HueSaturation, LaterSamplesCoverTheSharedColumn) {
  const harness::Run& r = picture();
  auto attr = [](int ir, int ig, int ib) { return 1 + 36 * ir + 6 * ig + ib; };
  EXPECT_EQ(r.pixel(8, 10), attr(1, 0, 0));   // top panel: red across
  EXPECT_EQ(r.pixel(8, 74), attr(0, 0, 1));   // middle panel: blue across
  EXPECT_EQ(r.pixel(8, 138), attr(0, 1, 0));  // bottom panel: green across
  EXPECT_EQ(r.pixel(48, 10), attr(5, 0, 0));
  for (int x = 49; x < 54; ++x) EXPECT_EQ(r.pixel(x, 10), 0) << x;
  EXPECT_EQ(r.pixel(54, 10), attr(0, 1, 0));
}

// A grey has all three levels equal: in each panel it lies on the diagonal
// of the block whose background level is its own.
TEST(HueSaturation, GreysLieOnTheBlockDiagonals) {
  const harness::Run& r = picture();
  for (int k = 0; k < 6; ++k) {
    const Rgb grey{eight_bit(level(k)), eight_bit(level(k)), eight_bit(level(k))};
    for (int panel_top : {10, 74, 138}) {
      const int x = 54 * k + 8 * k + 4, y = panel_top + 8 * k + 4;
      EXPECT_EQ(r.pixel(x, y), 1 + 43 * k) << "level " << level(k) << ", panel at " << panel_top;
      EXPECT_EQ(r.rgb(x, y), grey);
    }
  }
}

// The labels are printed in entry 216 before the loop programs it, and end
// in its colour (59, 59, 59).
TEST(HueSaturation, LabelsTakeTheColourOfTheLastEntry) {
  struct Label {
    int row;
    const char* text;
  };
  const harness::Run& r = picture();
  for (const Label& l : {Label{1, "  R + B  fundo G"}, {9, "  B + G  fundo R"}, {17, "  G + R  fundo B"}}) {
    EXPECT_EQ(r.cells(l.row, 12, 16), l.text);
    int ink = 0;
    bool other_ink = false;
    for (int y = 8 * (l.row - 1); y < 8 * l.row; ++y) {
      for (int x = 88; x < 88 + 8 * 16; ++x) {
        ink += r.pixel(x, y) == 216;
        other_ink |= r.pixel(x, y) != 216 && r.pixel(x, y) != 0;
      }
    }
    EXPECT_GT(ink, 0) << l.text;
    EXPECT_FALSE(other_ink) << l.text;
  }
  EXPECT_EQ(r.frame.rgb(216), (Rgb{239, 239, 239}));
}

TEST(HueSaturation, AnyKeyReturnsToTheMenu) {
  const harness::Run shown = harness::run_program(qd4_program(), "Down Down Enter wait:3");
  ASSERT_TRUE(shown.finished);
  EXPECT_EQ(shown.frame.mode, simcore::ScreenMode::graphics_320x200_256);
  for (const char* key : {"Esc", "Enter", "Space", "'x'", "Up", "PgDn", "Del"}) {
    const harness::Run r = harness::run_program(qd4_program(), std::string("Down Down Enter wait:3 ") + key + " wait:2");
    ASSERT_TRUE(r.finished) << key;
    EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_640x480) << key;
    EXPECT_EQ(r.cells(3, 27, 26), " SIMULADOR  DIDATICO  QD-4") << key;
  }
}

}  // namespace
