// SPDX-License-Identifier: GPL-3.0-or-later
// Numerical aperture: the figures of the limits of nc, the limit ray in the
// core and in the air, and the dark blue traces of the rays visited before.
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
harness::Run aperture(const std::string& keys) {
  return harness::run([] { run_numerical_aperture(); }, "Enter " + keys);
}

int count_colour(const harness::Run& r, int colour) {
  int n = 0;
  for (uint8_t p : r.frame.pixels) n += p == colour;
  return n;
}

// The rows y0 to y1 of column x that hold the colour.
std::vector<int> rows_of(const harness::Run& r, int colour, int x, int y0, int y1) {
  std::vector<int> ys;
  for (int y = y0; y <= y1; ++y)
    if (r.pixel(x, y) == colour) ys.push_back(y);
  return ys;
}

TEST(NumericalAperture, HelpScreenOnEntryAndOnQuestionMark) {
  const std::vector<std::pair<int, std::string>> help = {
      {9, "            ABERTURA NUMERICA DE FIBRA OPTICA"},
      {14, "        setas cima/baixo : mudam o indice da casca nc."},
      {16, "        teclas + e - : ajuste fino de nc."},
      {18, "        ? = ajuda. (tela atual)"},
  };
  for (const std::string script : {"", "Enter Up '?'"}) {
    const auto r = harness::run([] { run_numerical_aperture(); }, script);
    for (const auto& [row, text] : help) EXPECT_EQ(r.row(row), text) << "script '" << script << "'";
    EXPECT_EQ(r.row(1), "");
    EXPECT_EQ(count_colour(r, 11), 0) << "no fibre on the help screen";
  }
  // The key that leaves the help screen does nothing else; nc survives it.
  EXPECT_EQ(harness::run([] { run_numerical_aperture(); }, "Up").cells(28, 32, 11), " nc = 1.330");
  EXPECT_EQ(aperture("Up '?' Up").cells(28, 32, 11), " nc = 1.340");
}

TEST(NumericalAperture, EntryFiguresFromTheMenu) {
  const auto r = harness::run_program(qd5_program(), "Down Down Down Enter wait:1 Enter wait:1");
  ASSERT_TRUE(r.finished);
  struct Text {
    int row, col;
    std::string text;
  };
  for (const Text& t : std::vector<Text>{
           {1, 32, " Abertura numerica = 0.6936"},
           {3, 32, " Angulo de aceitacao = 43.917 graus"},
           {28, 32, " nc = 1.330"},
           {29, 45, " delta = 0.12014"},
           {30, 32, " nn = 1.500"},
           {9, 33, " nc"},
           {13, 33, " nn"},
       }) {
    EXPECT_EQ(r.cells(t.row, t.col, int(t.text.size())), t.text) << "row " << t.row;
    // Every text in light green.
    bool green = false;
    for (int y = (t.row - 1) * 16; y < t.row * 16; ++y)
      for (int x = t.col * 8; x < (t.col + 2) * 8; ++x) green = green || r.pixel(x, y) == 10;
    EXPECT_TRUE(green) << "row " << t.row;
  }
}

TEST(NumericalAperture, KeysAndTheLimitsOfNc) {
  struct Case {
    std::string keys;
    std::string nc, na, angle, delta;
  };
  for (const Case& c : std::vector<Case>{
           {"'+'", " nc = 1.331", " Abertura numerica = 0.6917", " Angulo de aceitacao = 43.764 graus",
            " delta = 0.11939"},
           {"'-'", " nc = 1.329", " Abertura numerica = 0.6955", " Angulo de aceitacao = 44.069 graus",
            " delta = 0.12089"},
           {"Up", " nc = 1.340", " Abertura numerica = 0.6741", " Angulo de aceitacao = 42.384 graus",
            " delta = 0.11268"},
           {"Down", " nc = 1.320", " Abertura numerica = 0.7125", " Angulo de aceitacao = 45.435 graus",
            " delta = 0.12766"},
           // the limits, held however far the keys push
           {times(30, "Down"), " nc = 1.120", " Abertura numerica = 0.9978", " Angulo de aceitacao = 86.197 graus",
            " delta = 0.29008"},
           {times(30, "Down") + "'-' '-'", " nc = 1.120", " Abertura numerica = 0.9978",
            " Angulo de aceitacao = 86.197 graus", " delta = 0.29008"},
           {times(20, "Up"), " nc = 1.499", " Abertura numerica = 0.0548", " Angulo de aceitacao =  3.139 graus",
            " delta = 0.00067"},
           {times(20, "Up") + "'+' '+'", " nc = 1.499", " Abertura numerica = 0.0548",
            " Angulo de aceitacao =  3.139 graus", " delta = 0.00067"},
           {times(20, "Up") + "'-'", " nc = 1.498", " Abertura numerica = 0.0774", " Angulo de aceitacao =  4.441 graus",
            " delta = 0.00133"},
       }) {
    const auto r = aperture(c.keys);
    EXPECT_EQ(r.cells(28, 32, int(c.nc.size())), c.nc) << "keys " << c.keys;
    EXPECT_EQ(r.cells(1, 32, int(c.na.size())), c.na) << "keys " << c.keys;
    EXPECT_EQ(r.cells(3, 32, int(c.angle.size())), c.angle) << "keys " << c.keys;
    EXPECT_EQ(r.cells(29, 45, int(c.delta.size())), c.delta) << "keys " << c.keys;
  }
}

TEST(NumericalAperture, LimitRayInTheCoreAndInTheAir) {
  const auto r = aperture("");
  // run = 134.2: the rays from the entrance face meet the core walls first
  // at x = 384.2 (just inside the core, one row off the wall, x = 382.3).
  EXPECT_EQ(rows_of(r, 15, 382, 160, 320), (std::vector<int>{171, 309}));
  // Then across the core towards the second hits at 652.7, off the screen:
  // at x = 639 the two rays are 72.9 pixels from the walls' far side.
  EXPECT_EQ(rows_of(r, 15, 639, 160, 320), (std::vector<int>{177, 303}));
  // In the air the limit rays end at y = -0.7 and 480.7: just off screen.
  EXPECT_EQ(rows_of(r, 15, 2, 0, 479), (std::vector<int>{1, 479}));

  // nc = 1.12: the first hits at x = 328.6, the second at 485.7, the zig-zag
  // reaching past the end; the air rays almost vertical.
  const auto wide = aperture(times(30, "Down"));
  EXPECT_EQ(rows_of(wide, 15, 328, 160, 320), (std::vector<int>{171, 309}));
  EXPECT_EQ(rows_of(wide, 15, 407, 235, 245), (std::vector<int>{240}));  // crossing the axis
  EXPECT_EQ(rows_of(wide, 15, 564, 235, 245), (std::vector<int>{240}));
  // (they leave the screen at x = 234.0, 16 pixels before the face)
  EXPECT_TRUE(rows_of(wide, 15, 233, 0, 479).empty());
  EXPECT_EQ(rows_of(wide, 15, 235, 0, 239).size(), rows_of(wide, 15, 235, 241, 479).size());
  EXPECT_FALSE(rows_of(wide, 15, 235, 0, 239).empty());

  // nc = 1.499: the first hits at x = 2166; only the two rays from the
  // entrance face cross the screen, 14.2 pixels off the axis at its end.
  const auto flat = aperture(times(20, "Up"));
  EXPECT_EQ(rows_of(flat, 15, 639, 160, 320), (std::vector<int>{226, 254}));
  EXPECT_EQ(rows_of(flat, 15, 0, 0, 479), (std::vector<int>{226, 254}));  // air rays 13.7 off
}

TEST(NumericalAperture, AxisAndOutline) {
  const auto r = aperture("");
  for (int x : {0, 1, 7, 8, 637, 638}) EXPECT_EQ(r.pixel(x, 240), 7) << x;
  for (int x : {2, 6, 9, 639}) EXPECT_EQ(r.pixel(x, 240), 0) << x;
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {250, 80}, {250, 400}, {251, 240}, {300, 79}, {300, 80}, {300, 169}, {300, 170},
           {300, 310}, {300, 311}, {300, 400}, {300, 401}, {639, 79}, {639, 401}}) {
    EXPECT_EQ(r.pixel(x, y), 11) << x << "," << y;
  }
  for (auto [x, y] : std::vector<std::pair<int, int>>{{249, 200}, {252, 100}, {300, 78}, {300, 168}, {300, 402}})
    EXPECT_NE(r.pixel(x, y), 11) << x << "," << y;
}

TEST(NumericalAperture, TracesOfTheRaysVisitedBefore) {
  // No trace on entry: the first one is a line on the entrance face, under
  // the outline.
  EXPECT_EQ(count_colour(aperture(""), 1), 0);
  // One step: the previous ray in dark blue beside the new white one. At
  // x = 100 the upper air ray of nc = 1.33 (from y = -0.7) is at y = 95,
  // that of 1.32 (from y = -13.8) at 88.
  const auto one = aperture("Down");
  EXPECT_EQ(rows_of(one, 1, 100, 0, 239), std::vector<int>{95});
  EXPECT_EQ(rows_of(one, 15, 100, 0, 239), std::vector<int>{88});
  // Back and forth: every visited ray stays, the current one white.
  const auto many = aperture("Down Down Up Up");
  EXPECT_EQ(many.cells(28, 32, 11), " nc = 1.330");
  EXPECT_EQ(rows_of(many, 15, 100, 0, 239), std::vector<int>{95});
  EXPECT_EQ(rows_of(many, 1, 100, 0, 239).size(), 2u);  // 1.32 and 1.31
  // The help screen clears them: the trace drawn after it is that of the
  // current ray itself, covered in white.
  const auto cleared = aperture("Down Down '?' Enter");
  EXPECT_EQ(count_colour(cleared, 1), 0);
  EXPECT_EQ(cleared.cells(28, 32, 11), " nc = 1.310");
}

TEST(NumericalAperture, OtherKeysAndEsc) {
  const auto before = aperture("Up");
  const auto after = aperture("Up Enter Space Left Right PgUp PgDn Home End Tab 'x' '0' '='");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  EXPECT_TRUE(aperture("Up Esc").returned);
  // The next visit starts again from the entry values, with no trace.
  const auto again =
      harness::run_program(qd5_program(), "Down Down Down Enter Enter Up Esc Down Down Down Enter Enter wait:1");
  EXPECT_EQ(again.cells(28, 32, 11), " nc = 1.330");
  EXPECT_EQ(count_colour(again, 1), 0);
}

}  // namespace
