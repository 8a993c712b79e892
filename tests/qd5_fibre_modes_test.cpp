// SPDX-License-Identifier: GPL-3.0-or-later
// Fibre propagation modes: the figures, the mode count, the rays and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd5/qd5.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: the first key leaves the help screen.
harness::Run fibre(const std::string& keys) {
  return harness::run([] { run_fibre_modes(); }, "Enter " + keys);
}

// What the text grid holds at a cell: 0 where nothing was printed.
uint32_t printed(const harness::Run& r, int row, int col) {
  return r.frame.text[size_t(row - 1) * size_t(r.frame.cols) + size_t(col - 1)];
}

// The rows y0 to y1 of column x that hold a white (ray) pixel.
std::vector<int> white_rows(const harness::Run& r, int x, int y0, int y1) {
  std::vector<int> ys;
  for (int y = y0; y <= y1; ++y)
    if (r.pixel(x, y) == 15) ys.push_back(y);
  return ys;
}

TEST(FibreModes, EntryFiguresFromTheMenu) {
  const auto r = harness::run_program(qd5_program(), "Up Up Enter wait:1 Enter wait:2");
  ASSERT_TRUE(r.finished);
  struct Text {
    int row, col;
    std::string text;
  };
  for (const Text& t : std::vector<Text>{
           {1, 8, " 21 modos reais"},
           {28, 8, " 46 modos max. geom."},
           {1, 32, " Abertura numerica = 0.6936"},
           {3, 32, " Angulo de aceitacao = 43.917 graus"},
           {28, 32, " nc = 1.330"},
           {28, 45, " delta = 0.12014"},
           {30, 8, " lambda =  1.5"},
           {30, 32, " nn = 1.500"},
           {30, 45, " dn =  35 micrometros   "},
       }) {
    EXPECT_EQ(r.cells(t.row, t.col, int(t.text.size())), t.text) << "row " << t.row << ", column " << t.col;
  }
  // Colours of the texts: figures of the model in light green, parameters in
  // yellow, the acceptance angle in light magenta (glyph pixels of row 1, 28, 30, 3).
  auto colour_in_cell = [&](int row, int col) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x)
        if (r.pixel(x, y) != 0) return r.pixel(x, y);
    return 0;
  };
  EXPECT_EQ(colour_in_cell(1, 9), 10);    // "21"
  EXPECT_EQ(colour_in_cell(28, 33), 14);  // "nc"
  EXPECT_EQ(colour_in_cell(30, 33), 10);  // "nn"
  EXPECT_EQ(colour_in_cell(30, 46), 14);  // "dn"
  EXPECT_EQ(colour_in_cell(3, 33), 13);   // "Angulo"
}

TEST(FibreModes, HelpScreenOnEntryAndOnQuestionMark) {
  const std::vector<std::pair<int, std::string>> help = {
      {5, "            MODOS DE PROPAGACAO EM FIBRA OPTICA"},
      {10, "         setas cima/baixo : mudam o indice da casca nc."},
      {12, "         teclas + e - : ajuste fino de nc."},
      {14, "         setas dir./esq. : mudam o diametro do nucleo dn."},
      {16, "         PgUp/PgDn : mudam o comprimento de onda."},
      {18, "         ? = ajuda.(tela atual)"},
  };
  for (const std::string script : {"", "Enter Up '?'"}) {
    const auto r = harness::run([] { run_fibre_modes(); }, script);
    for (const auto& [row, text] : help) EXPECT_EQ(r.row(row), text) << "script '" << script << "'";
    EXPECT_EQ(r.row(1), "");
    EXPECT_EQ(r.row(28), "");
  }
  // The key that leaves the help screen does nothing else; the parameters
  // survive the help screen.
  EXPECT_EQ(harness::run([] { run_fibre_modes(); }, "Up").cells(28, 32, 11), " nc = 1.330");
  EXPECT_EQ(fibre("Up '?' PgUp").cells(28, 32, 11), " nc = 1.340");
  EXPECT_EQ(fibre("Up '?' PgUp").cells(30, 8, 14), " lambda =  1.5");
}

TEST(FibreModes, KeysStepTheParameters) {
  struct Case {
    std::string keys;
    int row, col;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"'+'", 28, 32, " nc = 1.331"},
           {"'-'", 28, 32, " nc = 1.329"},
           {"Up", 28, 32, " nc = 1.340"},
           {"Down", 28, 32, " nc = 1.320"},
           {"Right", 30, 45, " dn =  36 micrometros   "},
           {"Left", 30, 45, " dn =  34 micrometros   "},
           {"PgUp", 30, 8, " lambda =  1.6"},
           {"PgDn", 30, 8, " lambda =  1.4"},
           // limits: every step past one is brought back to it
           {times(20, "Up"), 28, 32, " nc = 1.499"},
           {times(20, "Up") + times(5, "'+'"), 28, 32, " nc = 1.499"},
           {times(30, "Down"), 28, 32, " nc = 1.120"},
           {times(30, "Down") + "'-' '-'", 28, 32, " nc = 1.120"},
           {times(40, "Right"), 30, 45, " dn =  70 micrometros   "},
           {times(40, "Left"), 30, 45, " dn =  1 micrometros   "},
           {times(100, "PgUp"), 30, 8, " lambda = 10.0"},
           {times(20, "PgDn"), 30, 8, " lambda =  0.5"},
           // figures at the limits of nc
           {times(20, "Up"), 1, 32, " Abertura numerica = 0.0548"},
           {times(20, "Up"), 3, 32, " Angulo de aceitacao =  3.139 graus"},
           {times(20, "Up"), 28, 45, " delta = 0.00067"},
           {times(30, "Down"), 1, 32, " Abertura numerica = 0.9978"},
           {times(30, "Down"), 3, 32, " Angulo de aceitacao = 86.197 graus"},
           {times(30, "Down"), 28, 45, " delta = 0.29008"},
       }) {
    const auto r = fibre(c.keys);
    EXPECT_EQ(r.cells(c.row, c.col, int(c.text.size())), c.text) << "keys " << c.keys;
  }
}

TEST(FibreModes, ModeCounts) {
  struct Case {
    std::string keys;
    std::string real, geom;
  };
  for (const Case& c : std::vector<Case>{
           {"", " 21 modos reais", " 46 modos max. geom."},
           // the widest core at the shortest wavelength
           {times(35, "Right") + times(10, "PgDn"), " 129 modos reais", " 280 modos max. geom."},
           // nc at its top: only mode 1 is still guided
           {times(20, "Up"), " 1 modo real   ", " 46 modos max. geom."},
           // dn = 2: mode 1 guided, or (at lambda 1.9) already past the critical angle
           {times(33, "Left"), " 1 modo real   ", " 2 modos max. geom."},
           {times(33, "Left") + times(4, "PgUp"), " 0 modos reais", " 2 modos max. geom."},
           // dn = 1, lambda = 2.1: 2 dn / lambda below 1, no mode number at all
           {times(34, "Left") + times(6, "PgUp"), " 0 modos reais", " 0 modos max. geom."},
       }) {
    const auto r = fibre(c.keys);
    EXPECT_EQ(r.cells(1, 8, int(c.real.size())), c.real) << "keys " << c.keys;
    EXPECT_EQ(r.cells(28, 8, int(c.geom.size())), c.geom) << "keys " << c.keys;
  }
  // The singular label ends in three blanks of its own, printed cells.
  const auto one = fibre(times(20, "Up"));
  for (int col = 20; col <= 22; ++col) EXPECT_EQ(printed(one, 1, col), uint32_t(' ')) << "column " << col;
}

TEST(FibreModes, RaysOfTheEntryModes) {
  const auto r = fibre("");
  // Mode 21, the steepest real mode, ends in the air 201.3 pixels above and
  // below the axis; the acceptance rays 211.8.
  EXPECT_EQ(r.pixel(0, 39), 15);
  EXPECT_EQ(r.pixel(0, 441), 15);
  EXPECT_EQ(r.pixel(0, 28), 13);
  EXPECT_EQ(r.pixel(0, 452), 13);
  // Nothing between the steepest mode and the cone.
  for (int y = 29; y <= 37; ++y) EXPECT_NE(r.pixel(0, y), 15) << y;
  // Mode 21 meets the upper core wall (y = 170) first at x = 358.9: just
  // below the wall, the leftmost ray pixel is its incoming ray.
  int first = -1;
  for (int x = 222; x < 639 && first < 0; ++x)
    if (r.pixel(x, 171) == 15) first = x;
  EXPECT_NEAR(first, 357, 1);
  // Rays stay in the core: no ray pixel in the cladding.
  for (int x = 222; x <= 639; x += 3) {
    EXPECT_TRUE(white_rows(r, x, 81, 168).empty()) << x;
    EXPECT_TRUE(white_rows(r, x, 312, 399).empty()) << x;
  }
}

TEST(FibreModes, ZigZagOfASingleMode) {
  // dn = 10, lambda = 5: only mode 1, sin beta = 0.25. Its rays meet the core
  // walls (y = 220 and 260) first at x = 220 + 77.46 and then every 154.9
  // pixels, and cross the axis half way between.
  const auto r = fibre(times(25, "Left") + times(35, "PgUp"));
  ASSERT_EQ(r.cells(1, 8, 15), " 1 modo real   ");
  // Centres of the groups of ray pixels on one row inside the fibre.
  auto centres = [&](int y) {
    std::vector<double> found;
    int sum = 0, count = 0, last = -100;
    for (int x = 222; x <= 639; ++x) {
      if (r.pixel(x, y) != 15) continue;
      if (x - last > 8 && count > 0) found.push_back(double(sum) / count), sum = count = 0;
      sum += x, ++count, last = x;
    }
    if (count > 0) found.push_back(double(sum) / count);
    return found;
  };
  struct Row {
    int y;
    std::vector<double> x;
  };
  for (const Row& row : std::vector<Row>{
           {221, {297.5, 452.4, 607.3}},  // reflections at the upper wall
           {259, {297.5, 452.4, 607.3}},  // and at the lower one
           {240, {374.9, 529.8}},         // crossings on the axis
       }) {
    const std::vector<double> got = centres(row.y);
    ASSERT_EQ(got.size(), row.x.size()) << "y = " << row.y;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], row.x[i], 1.0) << "y = " << row.y;
  }
}

TEST(FibreModes, FarWallHitsAreClipped) {
  // nc = 1.499 leaves mode 1 alone; its first wall hit lies at x = 3486, so
  // on screen it is a long shallow ray from the entrance face.
  const auto flat = fibre(times(20, "Up"));
  EXPECT_EQ(white_rows(flat, 639, 160, 320), (std::vector<int>{231, 249}));
  EXPECT_EQ(white_rows(flat, 0, 160, 320), (std::vector<int>{233, 247}));  // in the air, 7.1 pixels off
  EXPECT_EQ(flat.pixel(0, 228), 13);                                       // cone, 12.1 pixels off
  // dn = 70 and lambda = 0.5: mode 1 hits the wall near x = 39 420.
  const auto wide = fibre(times(35, "Right") + times(10, "PgDn") + "Left");
  ASSERT_TRUE(wide.finished);
  EXPECT_EQ(wide.cells(30, 45, 9), " dn =  69");
  // No mode at all: no ray, only the acceptance cone.
  const auto none = fibre(times(34, "Left") + times(6, "PgUp"));
  for (int x = 0; x < 640; ++x)
    for (int y = 60; y < 420; ++y) ASSERT_NE(none.pixel(x, y), 15) << x << "," << y;
}

TEST(FibreModes, AxisAndOutline) {
  const auto r = fibre(times(20, "Up"));  // one flat ray, clear of the axis ends
  // Axis: 2-pixel dashes every 7 pixels, the last one at 637 and 638.
  for (int x : {0, 1, 7, 8, 14, 15, 637, 638}) EXPECT_EQ(r.pixel(x, 240), 7) << x;
  for (int x : {2, 3, 4, 5, 6, 9, 639}) EXPECT_EQ(r.pixel(x, 240), 0) << x;
  // Double lines: entrance face, cladding edges and core edges (dn = 35).
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {220, 80}, {220, 240}, {221, 240}, {221, 400}, {300, 79}, {300, 80}, {639, 79}, {300, 400},
           {300, 401}, {300, 169}, {300, 170}, {300, 310}, {300, 311}, {639, 311}}) {
    EXPECT_EQ(r.pixel(x, y), 11) << x << "," << y;
  }
  for (auto [x, y] : std::vector<std::pair<int, int>>{{219, 240}, {222, 200}, {300, 78}, {300, 168}, {300, 402}})
    EXPECT_NE(r.pixel(x, y), 11) << x << "," << y;
  // The core lines follow dn: dn = 2 puts them 4 and 5 pixels off the axis.
  const auto thin = fibre(times(33, "Left"));
  for (int y : {235, 236, 244, 245}) EXPECT_EQ(thin.pixel(400, y), 11) << y;
}

TEST(FibreModes, OtherKeysAndEsc) {
  // Keys that are not listed change nothing.
  const auto before = fibre("Up");
  const auto after = fibre("Up Enter Space Home End Ins Del Tab 'x' '0' '='");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  // Esc leaves; the menu comes back with "Fim !" selected, so Enter ends the program.
  EXPECT_TRUE(fibre("Up Esc").returned);
  const auto r = harness::run_program(qd5_program(), "Up Up Enter wait:1 Enter Up Esc wait:1 Enter wait:1");
  EXPECT_TRUE(r.exit_screen);
  // The next visit starts again from the entry values.
  const auto again = harness::run_program(qd5_program(), "Up Up Enter Enter Up Esc Up Up Enter Enter wait:1");
  EXPECT_EQ(again.cells(28, 32, 11), " nc = 1.330");
}

}  // namespace
