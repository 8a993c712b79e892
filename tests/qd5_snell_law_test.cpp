// SPDX-License-Identifier: GPL-3.0-or-later
// Snell-Descartes refraction law: the figures, refraction and total
// reflection, identical media, the clamps of the keys and the erasing of the
// last drawing.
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
harness::Run snell(const std::string& keys) { return harness::run([] { run_snell_law(); }, "Enter " + keys); }


int count_colour(const harness::Run& r, int colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += r.pixel(x, y) == colour;
  return n;
}

TEST(SnellLaw, HelpScreenOnEntryAndOnQuestionMark) {
  const std::vector<std::pair<int, std::string>> help = {
      {5, "               LEI DE SNELL-DESCARTES"},
      {10, "       setas cima/baixo : mudam o angulo alfa."},
      {12, "       + / - : ajuste fino de alfa."},
      {14, "       setas dir./esq. : mudam o indice nc."},
      {16, "       ? = ajuda. (tela atual)"},
  };
  for (const std::string script : {"", "Enter Up '?'"}) {
    const auto r = harness::run([] { run_snell_law(); }, script);
    for (const auto& [row, text] : help) EXPECT_EQ(r.row(row), text) << "script '" << script << "'";
    EXPECT_EQ(r.row(2), "");
    EXPECT_EQ(r.row(29), "");
  }
  // The key that leaves the help screen does nothing else; the values
  // survive the help screen.
  EXPECT_EQ(harness::run([] { run_snell_law(); }, "Up").cells(29, 24, 13), " alfa = 45.00");
  const auto again = snell("Up '?' Right Right");
  EXPECT_EQ(again.cells(29, 24, 13), " alfa = 46.00");
  EXPECT_EQ(again.cells(14, 1, 11), " nc =  1.42");
}

// A text as printed at (row, col), and the colour of its first letter.
struct Text {
  int row, col;
  std::string text;
  int colour;
};

// Characters (cells) of a UTF-8 text.
int width(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void expect_texts(const harness::Run& r, const std::vector<Text>& texts, const std::string& what) {
  for (const Text& t : texts) {
    EXPECT_EQ(r.cells(t.row, t.col, width(t.text)), t.text) << what << ", row " << t.row;
    const int letter = t.col + int(t.text.find_first_not_of(' '));
    EXPECT_EQ(r.ink(t.row, letter), t.colour) << what << ", row " << t.row;
  }
}

TEST(SnellLaw, EntryRefractionFromTheMenu) {
  const auto r = harness::run_program(qd5_program(), "Down Enter wait:1 Enter wait:1");
  ASSERT_TRUE(r.finished);
  expect_texts(r,
               {
                   {2, 10, " LEI DE SNELL-DESCARTES", 7},
                   {2, 44, " beta = 49.25", 10},
                   {4, 14, "    Refração    ", 10},
                   {6, 8, " nn.sen(alfa) = nc.sen(beta) ", 10},
                   {14, 1, " nc =  1.40", 15},
                   {17, 1, " nn =  1.50", 15},
                   {29, 24, " alfa = 45.00", 13},
               },
               "entry");
  EXPECT_EQ(r.row(29), "                        alfa = 45.00");
}

TEST(SnellLaw, TotalReflectionPastTheCriticalAngle) {
  // nc = 1.4: the critical angle is 68.96 degrees.
  const auto r = snell(times(24, "Up"));
  expect_texts(r,
               {
                   {29, 44, " beta = 69.00", 14},
                   {4, 14, " Reflexão  Total", 14},
                   {6, 8, "         beta = alfa         ", 14},
                   {29, 24, " alfa = 69.00", 13},
               },
               "alfa 69");
  EXPECT_EQ(r.cells(2, 44, 33), std::string(33, ' '));  // the refraction's beta is blanked
  // Just below the critical angle the ray is still refracted, grazing.
  const auto below = snell(times(23, "Up") + times(9, "'+'"));
  EXPECT_EQ(below.cells(29, 24, 13), " alfa = 68.90");
  EXPECT_EQ(below.cells(4, 14, 16), "    Refração    ");
  EXPECT_EQ(below.cells(2, 44, 13), " beta = 88.37");
  // Back from reflection to refraction: the reflection's beta is blanked.
  const auto back = snell(times(24, "Up") + "Down");
  EXPECT_EQ(back.cells(29, 44, 33), std::string(33, ' '));
  EXPECT_EQ(back.cells(2, 44, 13), " beta = 83.42");
}

TEST(SnellLaw, KeysAndTheirClamps) {
  struct Case {
    std::string keys;
    int row, col;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"Up", 29, 24, " alfa = 46.00"},
           {"Down", 29, 24, " alfa = 44.00"},
           {"'+'", 29, 24, " alfa = 45.10"},
           {"'-'", 29, 24, " alfa = 44.90"},
           {"Right", 14, 1, " nc =  1.42"},
           {"Left", 14, 1, " nc =  1.38"},
           // alfa above 0: from 0.5 Down gives -0.5, held at 0.0001
           {times(44, "Down") + times(5, "'-'"), 29, 24, " alfa =  0.50"},
           {times(44, "Down") + times(5, "'-'") + "Down", 29, 24, " alfa =  0.00"},
           {times(44, "Down") + times(5, "'-'") + "Down", 2, 44, " beta =  0.00"},
           {times(44, "Down") + times(5, "'-'") + "Down Up", 29, 24, " alfa =  1.00"},
           // at most 89
           {times(44, "Up"), 29, 24, " alfa = 89.00"},
           {times(46, "Up"), 29, 24, " alfa = 89.00"},
           {times(46, "Up") + "Down", 29, 24, " alfa = 88.00"},
           // nc at least 1
           {times(20, "Left"), 14, 1, " nc =  1.00"},
           {times(25, "Left") + "Right", 14, 1, " nc =  1.02"},
           // nc above nn: the ray bends towards the normal, even at 89 degrees
           {times(10, "Right") + times(44, "Up"), 14, 1, " nc =  1.60"},
           {times(10, "Right") + times(44, "Up"), 2, 44, " beta = 69.61"},
           {times(10, "Right") + times(44, "Up"), 4, 14, "    Refração    "},
       }) {
    const auto r = snell(c.keys);
    EXPECT_EQ(r.cells(c.row, c.col, width(c.text)), c.text) << "keys " << c.keys;
  }
  // Up from the clamped 0.0001 gives 1.0001: one Up more than from 1 to 2 is
  // needed to reach the same figures.
  EXPECT_EQ(snell(times(44, "Down") + times(5, "'-'") + "Down Up").cells(2, 44, 13), " beta =  1.07");
}

TEST(SnellLaw, IdenticalMediaAtNcEqualToNn) {
  // Five Right presses from 1.4 hold a value close to 1.5.
  const auto r = snell(times(5, "Right"));
  expect_texts(r,
               {
                   {14, 1, " nc =  1.50", 15},
                   {2, 44, " beta = 45.00", 10},
                   {6, 8, " (nc = nn  meios identicos)   ", 7},
               },
               "nc = nn");
  EXPECT_EQ(r.cells(4, 14, 18), std::string(18, ' '));
  // The ray goes straight on: the refracted ray continues the incident one.
  EXPECT_EQ(r.pixel(108, 452), 15);
  EXPECT_EQ(r.pixel(532, 28), 15);
  // One step further the law is back.
  EXPECT_EQ(snell(times(6, "Right")).cells(6, 8, 29), " nn.sen(alfa) = nc.sen(beta) ");
  EXPECT_EQ(snell(times(6, "Right")).cells(4, 14, 16), "    Refração    ");
}

TEST(SnellLaw, RaysArcsBoundaryAndNormal) {
  const auto r = snell("");
  // Incident ray to (107.9, 452.1), refracted ray to (547.3, 44.2).
  EXPECT_EQ(r.pixel(108, 452), 15);
  EXPECT_EQ(r.pixel(547, 44), 15);
  EXPECT_EQ(r.pixel(320 - 106, 240 + 106), 15);
  EXPECT_EQ(r.pixel(107, 453), 0);  // 300 pixels long, no more
  // Arcs of radius 60: alfa from the downward normal, beta from the upward one.
  EXPECT_EQ(r.pixel(320 - 21, 240 + 56), 13);  // 20 degrees from the downward normal
  EXPECT_EQ(r.pixel(320 + 21, 240 - 56), 10);  // 20 degrees from the upward normal
  EXPECT_EQ(count_colour(r, 13, 321, 0, 639, 479), 0) << "the alfa arc stays left of the normal";
  EXPECT_EQ(count_colour(r, 10, 0, 241, 639, 479), 0) << "the beta arc stays in the upper medium";
  // Boundary across the screen; the dotted normal at y = 1, 7, ... 475.
  for (int x : {0, 100, 600, 639}) EXPECT_EQ(r.pixel(x, 240), 7) << x;
  for (int y : {1, 7, 13, 295 - 60, 475}) EXPECT_EQ(r.pixel(320, y), 7) << y;
  for (int y : {0, 2, 6, 476, 479}) EXPECT_EQ(r.pixel(320, y), 0) << y;

  // Total reflection: the reflected ray to the lower right, its arc in yellow.
  const auto t = snell(times(24, "Up"));
  EXPECT_EQ(t.pixel(600, 348), 15);               // (600.07, 347.51)
  EXPECT_EQ(t.pixel(320 + 21, 240 + 56), 14);     // 20 degrees from the downward normal
  EXPECT_EQ(t.pixel(320 - 21, 240 + 56), 13);
}

TEST(SnellLaw, EachDrawingErasesTheLastOne) {
  // From refraction to reflection: no trace of the refracted ray or of its
  // arc is left in the upper medium (right of the white nc figure).
  const auto t = snell(times(24, "Up"));
  EXPECT_EQ(count_colour(t, 15, 100, 0, 639, 238), 0);
  EXPECT_EQ(count_colour(t, 10, 0, 0, 639, 479), 0);
  // And back: the reflected ray and its arc are gone.
  const auto back = snell(times(24, "Up") + "Down");
  EXPECT_EQ(count_colour(back, 14, 0, 0, 639, 479), 0);
  EXPECT_EQ(count_colour(back, 15, 321, 242, 639, 479), 0);
  // Many steps leave the same picture as going there at once after a fresh
  // start (the last rays are erased each time, the texts reprinted).
  const auto stepped = snell(times(10, "Up") + times(10, "Down") + times(3, "Right") + times(3, "Left"));
  const auto direct = snell("Up Down");
  EXPECT_EQ(stepped.frame.pixels, direct.frame.pixels);
}

TEST(SnellLaw, OtherKeysAndEsc) {
  const auto before = snell("Up");
  const auto after = snell("Up Enter Space PgUp PgDn Home End Tab 'x' '0' '='");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  EXPECT_TRUE(snell("Up Esc").returned);
  // The next visit starts again from the entry values.
  const auto again = harness::run_program(qd5_program(), "Down Enter Enter Up Right Esc Down Enter Enter wait:1");
  EXPECT_EQ(again.cells(29, 24, 13), " alfa = 45.00");
  EXPECT_EQ(again.cells(14, 1, 11), " nc =  1.40");
}

}  // namespace
