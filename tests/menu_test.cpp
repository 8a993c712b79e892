// SPDX-License-Identifier: GPL-3.0-or-later
// The menu shell of the five programs: layout, selection with wrap-around,
// fixed frames, dispatch, the blank entry and the exit screens.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "qd1/qd1.h"
#include "qd2/qd2.h"
#include "qd3/qd3.h"
#include "qd4/qd4.h"
#include "qd5/qd5.h"
#include "simcore/console.h"
#include "simcore/display.h"

namespace {

struct Layout {
  const char* name;
  const simcore::Program& (*program)();
  int title_row, author_row, end_row, end_col, hint_col, entries;
  int box_left, box_offset;
  bool fixed_frames;
};

const Layout layouts[] = {
    {"qd1", qd1_program, 2, 3, 26, 10, 47, 11, 40, 40, false},
    {"qd2", qd2_program, 3, 5, 22, 6, 47, 8, 20, 72, false},
    {"qd3", qd3_program, 3, 5, 22, 15, 40, 8, 20, 71, true},
    {"qd4", qd4_program, 3, 5, 22, 15, 40, 8, 20, 70, true},
    {"qd5", qd5_program, 3, 5, 20, 10, 47, 6, 40, 103, false},
};

class Menu : public testing::TestWithParam<Layout> {
 protected:
  // Whether any pixel of the text cells (row, col .. col + n - 1) has colour c.
  static bool has_colour(const harness::Run& r, int row, int col, int n, int c) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 8 * (col - 1); x < 8 * (col - 1 + n); ++x)
        if (r.pixel(x, y) == c) return true;
    return false;
  }
  // Colour of the left side of entry k's selection box, half way down.
  static int box_colour(const harness::Run& r, const Layout& l, int k) {
    return r.pixel(l.box_left, l.box_offset + 32 * k + 16);
  }
};

TEST_P(Menu, TextsStandWhereTheLayoutPutsThem) {
  const Layout& l = GetParam();
  const auto r = harness::run_program(l.program(), "wait:1");
  ASSERT_TRUE(r.finished);
  const std::string n(1, l.name[2]);
  EXPECT_EQ(r.cells(l.title_row, 27, 26), " SIMULADOR  DIDATICO  QD-" + n);
  EXPECT_EQ(r.cells(l.author_row, 28, 16), "Autor : Tavoreno");
  EXPECT_EQ(r.cells(l.end_row, l.end_col, 5), "Fim !");
  EXPECT_EQ(r.cells(l.end_row, l.hint_col, 26), "↑↓ para selecionar e Enter");
  const auto& items = l.program().layout->items;
  ASSERT_EQ(int(items.size()) + 1, l.entries);
  for (const auto& it : items) EXPECT_EQ(r.cells(it.row, it.col, simcore::text_width(it.text)), it.text);
  // The outer frame and the title box in their colours, every pixel of
  // their sides (the frame's left side, the title box's top side).
  const simcore::MenuLayout& m = *l.program().layout;
  for (int y = 2; y <= m.frame_bottom; ++y) ASSERT_EQ(r.pixel(2, y), m.frame_colour) << y;
  EXPECT_EQ(r.pixel(638, m.frame_bottom), m.frame_colour);
  EXPECT_EQ(r.pixel(2, m.frame_bottom + 1), 0);
  for (int x = m.title_box[0]; x <= m.title_box[2]; ++x) ASSERT_EQ(r.pixel(x, m.title_box[1]), 11) << x;
  EXPECT_EQ(r.pixel(m.title_box[2], m.title_box[3]), 11);
  // Title in yellow, author in light green, items and hint in light grey.
  EXPECT_TRUE(has_colour(r, l.title_row, 28, 25, 14));
  EXPECT_TRUE(has_colour(r, l.author_row, 28, 16, 10));
  EXPECT_TRUE(has_colour(r, l.end_row, l.hint_col, 26, 7));
  EXPECT_FALSE(has_colour(r, l.end_row, l.hint_col, 26, 14));
  EXPECT_TRUE(has_colour(r, l.end_row, l.end_col, 5, 7));
  for (const auto& it : items) {
    if (it.text.find_first_not_of(' ') != std::string_view::npos) {
      EXPECT_TRUE(has_colour(r, it.row, 1, 80, 7)) << it.row;
    }
    for (int c = 1; c < 16; ++c) {
      if (c != 7) {
        EXPECT_FALSE(has_colour(r, it.row, it.col, simcore::text_width(it.text), c)) << it.row << " colour " << c;
      }
    }
  }
  if (!m.subtitle.empty()) {
    EXPECT_EQ(r.cells(4, 28, simcore::text_width(m.subtitle)), m.subtitle);
    EXPECT_TRUE(has_colour(r, 4, 30, 20, 11));
  }
}

TEST_P(Menu, SelectionStartsOnFimAndWrapsBothWays) {
  const Layout& l = GetParam();
  const int n = l.entries, erased = l.fixed_frames ? 4 : 0;
  auto r = harness::run_program(l.program(), "wait:1");
  EXPECT_EQ(box_colour(r, l, n), 13);
  for (int k = 1; k < n; ++k) EXPECT_EQ(box_colour(r, l, k), erased) << k;

  r = harness::run_program(l.program(), "Down wait:1");  // from N to 1
  EXPECT_EQ(box_colour(r, l, 1), 13);
  EXPECT_EQ(box_colour(r, l, n), erased);

  r = harness::run_program(l.program(), "Down Up wait:1");  // from 1 back to N
  EXPECT_EQ(box_colour(r, l, n), 13);
  EXPECT_EQ(box_colour(r, l, 1), erased);

  r = harness::run_program(l.program(), "Up Down wait:1");  // from N - 1 back to N
  EXPECT_EQ(box_colour(r, l, n), 13);
  EXPECT_EQ(box_colour(r, l, n - 1), erased);
  EXPECT_EQ(box_colour(r, l, 1), erased);

  r = harness::run_program(l.program(), "Up Up wait:1");  // keys taken one per pass, in order
  EXPECT_EQ(box_colour(r, l, n - 2), 13);
  EXPECT_EQ(box_colour(r, l, n - 1), erased);
}

TEST_P(Menu, EnterOnFimShowsTheExitScreen) {
  const Layout& l = GetParam();
  const auto r = harness::run_program(l.program(), "Esc 'x' Space Left Enter");  // all but Enter ignored
  ASSERT_TRUE(r.finished);
  EXPECT_TRUE(r.exit_screen);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25);
  EXPECT_EQ(r.frame.rows, 25);
  EXPECT_EQ(r.frame.cols, 80);
  EXPECT_EQ(r.row(1), std::string(simcore::address_line()));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(r.row(row), "") << row;
  // Light grey on black, whatever colour the menu last used.
  const int cols = simcore::text_width(simcore::address_line());
  EXPECT_TRUE(has_colour(r, 1, 2, cols - 1, 7));
  for (int c = 1; c < 16; ++c)
    if (c != 7) {
      EXPECT_FALSE(has_colour(r, 1, 1, cols, c)) << "colour " << c;
    }
}

// A click inside entry k's selection box starts entry k as Up/Down and
// Enter would; one outside every box, or beside them, does nothing.
TEST_P(Menu, ClickOnAnEntryStartsItAsTheKeysWould) {
  const Layout& l = GetParam();
  const int n = l.entries, mid_x = 320;
  const auto at = [&](int k, int dy) {
    return "click:" + std::to_string(mid_x) + "," + std::to_string(l.box_offset + 32 * k + dy);
  };
  // Entry 1, at its box's top edge (shared with nothing above) and inside:
  // the same screens as Down Enter.
  const std::string keys = "Down Enter wait:2";
  const auto want = harness::run_program(l.program(), keys);
  for (const int dy : {0, 16, 31}) {
    const auto got = harness::run_program(l.program(), at(1, dy) + " wait:2");
    EXPECT_EQ(got.frame.pixels, want.frame.pixels) << "entry 1, " << dy << " pixels into its box";
    EXPECT_EQ(got.text(), want.text());
  }
  // "Fim !", down to its box's bottom edge: the exit screen.
  for (const int dy : {16, 32}) EXPECT_TRUE(harness::run_program(l.program(), at(n, dy)).exit_screen) << dy;
  // Outside the boxes: nothing happens, the selection stays on "Fim !".
  const std::string outside[] = {
      "click:" + std::to_string(l.box_left - 1) + "," + std::to_string(l.box_offset + 32 + 16),
      "click:" + std::to_string(mid_x) + "," + std::to_string(l.box_offset + 31),
      "click:" + std::to_string(mid_x) + "," + std::to_string(l.box_offset + 32 * n + 33),
      "click:5,5",
  };
  const auto still = harness::run_program(l.program(), "wait:1");
  for (const auto& c : outside) {
    const auto r = harness::run_program(l.program(), c + " wait:1");
    EXPECT_FALSE(r.exit_screen) << c;
    EXPECT_EQ(r.frame.pixels, still.frame.pixels) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(FivePrograms, Menu, testing::ValuesIn(layouts),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(MenuShell, FixedFramesStayRedAroundTheMovingSelection) {
  // qd4, one Up: entry 7 (the blank one) magenta, "Fim !" and the rest red.
  const auto r = harness::run_program(qd4_program(), "Up wait:1");
  const std::array<uint8_t, 3> magenta{255, 85, 255}, red{170, 0, 0};
  EXPECT_EQ(r.rgb(20, 70 + 32 * 7 + 16), magenta);
  EXPECT_EQ(r.rgb(620, 70 + 32 * 7 + 16), magenta);
  EXPECT_EQ(r.rgb(20, 70 + 32 * 8 + 16), red);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.rgb(20, 70 + 32 * k + 16), red) << k;
}

// Clicks made while a simulation runs (which reads only keys) do not start
// anything once the menu is back.
TEST(MenuShell, ClicksDuringASimulationAreForgotten) {
  // qd5's first entry (refraction, past its help) and back with Esc; a click on the first
  // entry's box made meanwhile, then nothing: the menu waits with "Fim !".
  const auto r = harness::run_program(qd5_program(), "Down Enter wait:2 Space wait:2 click:320,151 wait:2 Esc wait:3");
  const auto menu = harness::run_program(qd5_program(), "wait:1");
  EXPECT_EQ(r.frame.pixels, menu.frame.pixels);
}

TEST(MenuShell, BlankEntryRedrawsTheMenuOnly) {
  const auto r = harness::run_program(qd4_program(), "Up Enter wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.exit_screen);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_640x480);
  EXPECT_EQ(r.pixel(20, 70 + 32 * 8 + 16), 13);  // selection back on "Fim !"
  EXPECT_EQ(r.pixel(20, 70 + 32 * 7 + 16), 4);
  const auto end = harness::run_program(qd4_program(), "Up Enter wait:2 Enter");
  EXPECT_TRUE(end.exit_screen);
}

// A simulation that scribbles on the screen and returns at once.
void scribble() {
  simcore::screen_mode(simcore::ScreenMode::graphics_320x200);
  simcore::fill_box(0, 0, 319, 199, 12);
  simcore::locate(1, 1);
  simcore::print("rabisco");
}

TEST(MenuShell, AfterASimulationTheMenuIsDrawnAfreshOnFim) {
  const simcore::Program& qd3 = qd3_program();
  const simcore::Program test_program{"qd3", qd3.layout, {scribble}};
  const auto r = harness::run_program(test_program, "Down Enter wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.frame.width, 640);
  EXPECT_EQ(r.pixel(0, 0), 0);
  EXPECT_EQ(r.row(1), "");
  EXPECT_EQ(r.cells(3, 27, 26), " SIMULADOR  DIDATICO  QD-3");
  EXPECT_EQ(r.pixel(20, 71 + 32 * 8 + 16), 13);
  EXPECT_EQ(r.pixel(20, 71 + 32 * 1 + 16), 4);
  EXPECT_TRUE(harness::run_program(test_program, "Down Enter wait:2 Enter").exit_screen);
}

TEST(MenuShell, ClearAfterEnterOnlyWhereTheLayoutSaysSo) {
  // qd1 clears the screen as soon as Enter is read: a simulation that only
  // looks finds it blank; qd3 does not clear.
  static bool blank = false;
  auto look = [] {
    blank = true;
    for (uint8_t p : simcore::screen().pixels) blank &= p == 0;
    simcore::locate(1, 1);
    simcore::print(blank ? "blank" : "menu");
    simcore::wait_key();
  };
  const simcore::Program p1{"qd1", qd1_program().layout, {look}};
  EXPECT_EQ(harness::run_program(p1, "Down Enter wait:1").row(1), "blank");
  const simcore::Program p3{"qd3", qd3_program().layout, {look}};
  EXPECT_EQ(harness::run_program(p3, "Down Enter wait:1").row(1), "menu");
}

}  // namespace
