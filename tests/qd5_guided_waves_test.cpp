// SPDX-License-Identifier: GPL-3.0-or-later
// Guided waves: the mode condition and its figures, the two families of wave
// fronts, the direction of propagation, the keys and their limits.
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
harness::Run waves(const std::string& keys) { return harness::run([] { run_guided_waves(); }, "Enter " + keys); }

const std::string title = "                   FIBRAS OPTICAS  :  ASPECTO ONDULATORIO";

// The parameter line, from column 8 of row 30.
std::string parameters(const harness::Run& r) { return r.row(30).substr(7); }

// The colour drawn at (x, y) or at a pixel next to it, 0 if none.
int colour_near(const harness::Run& r, double x, int y) {
  const int cx = int(x + 0.5);
  for (int dx : {0, -1, 1})
    if (r.pixel(cx + dx, y) != 0) return r.pixel(cx + dx, y);
  return 0;
}

int count_colour(const harness::Run& r, int colour) {
  int n = 0;
  for (uint8_t p : r.frame.pixels) n += p == colour;
  return n;
}

TEST(GuidedWaves, HelpScreenOnEntryAndOnQuestionMark) {
  const std::vector<std::pair<int, std::string>> help = {
      {1, title},
      {5, "   linhas vermelhas e azuis : frentes de onda + e -."},
      {7, "   linha verde : direcao de propagacao. (normal as frentes)"},
      {9, "   beta : angulo de propagacao em relacao ao eixo da fibra."},
      {13, "   setas cima/baixo : mudam o diametro d do nucleo da fibra."},
      {15, "   setas esq/dir. : mudam o comprimento de onda lambda."},
      {17, "   teclas + e - : mudam o numero do modo m."},
      {19, "   tecla r : escala real"},
      {21, "   tecla a : escala h ampliada 10X"},
      {23, "   ? = ajuda. (tela atual)"},
  };
  for (const std::string script : {"", "Enter '+' '?'"}) {
    const auto r = harness::run([] { run_guided_waves(); }, script);
    for (const auto& [row, text] : help) EXPECT_EQ(r.row(row), text) << "script '" << script << "'";
    EXPECT_EQ(r.row(30), "");
  }
  // The key that leaves the help screen does nothing else; the values
  // survive the help screen.
  EXPECT_EQ(parameters(harness::run([] { run_guided_waves(); }, "'+'")),
            " lambda = 1.0    diametro =  50     modo = 1     beta = 0.573 graus");
  EXPECT_EQ(parameters(waves("'+' Up '?' 'x' Right")),
            " lambda = 1.1    diametro =  51     modo = 2     beta = 1.236 graus");
}

TEST(GuidedWaves, EntryFromTheMenu) {
  const auto r = harness::run_program(qd5_program(), "Down Down Enter wait:1 Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), title);
  EXPECT_EQ(parameters(r), " lambda = 1.0    diametro =  50     modo = 1     beta = 0.573 graus");
  // Core boundaries 3.5 d above and below the axis, in white.
  for (int x : {0, 300, 639}) {
    EXPECT_EQ(r.pixel(x, 65), 15) << x;
    EXPECT_EQ(r.pixel(x, 415), 15) << x;
  }
  // The direction of propagation rises 6 pixels over 600: to (599.97, 234.0).
  EXPECT_EQ(r.pixel(599, 234), 10);
  EXPECT_EQ(r.pixel(601, 234), 0);
  EXPECT_EQ(r.pixel(300, 237), 10);
}

TEST(GuidedWaves, FrontsOfBothFamiliesAndTheirColours) {
  // Near the upper boundary (y = 100, a tenth of the core down) a front that
  // starts at x0 on the upper boundary passes x0 + span / 10, one that starts
  // on the lower boundary x0 + 9 span / 10; fronts start every half step.
  struct Case {
    std::string keys;
    double half_step;
    int m;
    // colours of the fronts starting at the first half steps 0, 1, 2, 3:
    // (down from the top, up from the bottom)
    std::vector<std::pair<int, int>> colours;
  };
  for (const Case& c : std::vector<Case>{
           // odd mode: each family keeps one colour
           {"", 35.0018, 1, {{9, 9}, {12, 12}, {9, 9}, {12, 12}}},
           // even mode: the second line of each family swaps its colour
           {"'+'", 35.0070, 2, {{12, 9}, {9, 12}, {12, 9}, {9, 12}}},
       }) {
    const auto r = waves(c.keys);
    const double span = c.m * c.half_step;
    for (int k = 0; k < int(c.colours.size()); ++k) {
      const double x0 = k * c.half_step;
      EXPECT_EQ(colour_near(r, x0 + span / 10, 100), c.colours[size_t(k)].first) << "m " << c.m << ", front " << k;
      EXPECT_EQ(colour_near(r, x0 + 9 * span / 10, 100), c.colours[size_t(k)].second)
          << "m " << c.m << ", front " << k;
    }
    // The columns through the ends of the fronts are black inside the core.
    for (int k = 1; k < 5; ++k) EXPECT_EQ(r.pixel(int(k * c.half_step + 0.5), 200), 0) << "column " << k;
  }
}

TEST(GuidedWaves, KeysModeConditionAndLimits) {
  struct Case {
    std::string keys;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {"'+'", " lambda = 1.0    diametro =  50     modo = 2     beta = 1.146 graus"},
           {"'-'", " lambda = 1.0    diametro =  50     modo = 1     beta = 0.573 graus"},
           {"Right", " lambda = 1.1    diametro =  50     modo = 1     beta = 0.630 graus"},
           {"Left", " lambda = 0.9    diametro =  50     modo = 1     beta = 0.516 graus"},
           {"Up", " lambda = 1.0    diametro =  51     modo = 1     beta = 0.562 graus"},
           {"Down", " lambda = 1.0    diametro =  49     modo = 1     beta = 0.585 graus"},
           {times(98, "'+'"), " lambda = 1.0    diametro =  50     modo = 99     beta =81.890 graus"},
           // m lambda = 2 d: sin(beta) = 1, no mode
           {times(99, "'+'"), " lambda = 1.0    diametro =  50     modo = 100"},
           {times(99, "'+'") + "'-'", " lambda = 1.0    diametro =  50     modo = 99     beta =81.890 graus"},
           // ten steps down from 1 end just below 0, which becomes 0.1
           {times(10, "Left"), " lambda = 0.1    diametro =  50     modo = 1     beta = 0.057 graus"},
           {times(12, "Left") + "Right", " lambda = 0.2    diametro =  50     modo = 1     beta = 0.115 graus"},
           // d = 1 - 1 = 0 becomes 1 again: sin(beta) = 1 / 2
           {times(49, "Down"), " lambda = 1.0    diametro =  1     modo = 1     beta =30.000 graus"},
           {times(50, "Down"), " lambda = 1.0    diametro =  1     modo = 1     beta =30.000 graus"},
           {times(52, "Down") + "Up", " lambda = 1.0    diametro =  2     modo = 1     beta =14.478 graus"},
           {times(49, "Down") + "'+'", " lambda = 1.0    diametro =  1     modo = 2"},
           // the scale changes the picture only
           {"'r'", " lambda = 1.0    diametro =  50     modo = 1     beta = 0.573 graus"},
       }) {
    EXPECT_EQ(parameters(waves(c.keys)), c.line) << "keys " << c.keys;
  }
}

TEST(GuidedWaves, ImpossibleModeShowsOnlyTheMessage) {
  const auto r = waves(times(99, "'+'"));
  EXPECT_EQ(r.cells(15, 10, 53), "NAO PODE !   condicao fundamental: lambda < 2 * d / m");
  for (int col = 10; col < 13; ++col) {
    bool magenta = false;
    for (int y = 14 * 16; y < 15 * 16; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x) magenta = magenta || r.pixel(x, y) == 13;
    EXPECT_TRUE(magenta) << "column " << col;
  }
  // No core, no fronts, no direction of propagation.
  for (int colour : {9, 10, 12}) EXPECT_EQ(count_colour(r, colour), 0) << "colour " << colour;
  EXPECT_EQ(r.pixel(300, 65), 0);
  EXPECT_EQ(r.pixel(300, 415), 0);
}

TEST(GuidedWaves, ScalesAndFarFronts) {
  // True scale: fronts 10 times closer along the axis. Count the light red
  // runs on the row y = 150: two fronts every 70 pixels when magnified; at
  // true scale the two, 1.8 pixels apart, merge into one run every 7 pixels.
  auto red_crossings = [](const harness::Run& r) {
    int n = 0;
    for (int x = 1; x < 640; ++x) n += r.pixel(x, 150) == 12 && r.pixel(x - 1, 150) != 12;
    return n;
  };
  const auto real = waves("'r'");
  EXPECT_NEAR(red_crossings(waves("")), 18, 1);
  EXPECT_NEAR(red_crossings(real), 640 / 7, 2);
  // Back to the magnified scale: the entry picture again; capitals work too.
  EXPECT_EQ(waves("'r' 'a'").frame.pixels, waves("").frame.pixels);
  EXPECT_EQ(waves("'R'").frame.pixels, real.frame.pixels);
  EXPECT_EQ(waves("'R' 'A'").frame.pixels, waves("").frame.pixels);
  // Mode 99: fronts about 24 563 pixels wide, almost flat over the screen.
  const auto steep = waves(times(98, "'+'"));
  ASSERT_TRUE(steep.finished);
  EXPECT_GT(count_colour(steep, 12), 10000);
  EXPECT_GT(count_colour(steep, 9), 10000);
  // The direction of propagation at the true 81.89 degrees: it leaves the
  // top of the screen at x = 240 / tan(81.89) = 34.2.
  EXPECT_EQ(colour_near(steep, 34.2, 0), 10);
  // A core wider than the screen (d = 70): boundaries off the screen.
  const auto wide = waves(times(20, "Up"));
  EXPECT_EQ(count_colour(wide, 15) > 0, true);  // the texts
  EXPECT_NE(wide.pixel(300, 0), 15);
  EXPECT_NE(wide.pixel(300, 479), 15);
}

TEST(GuidedWaves, OtherKeysAndEsc) {
  const auto before = waves("'+'");
  const auto after = waves("'+' Enter Space PgUp PgDn Home End Tab 'x' '0' '='");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  EXPECT_TRUE(waves("'+' Esc").returned);
  // The next visit starts again from the entry values.
  const auto again = harness::run_program(qd5_program(), "Down Down Enter Enter '+' Up Esc Down Down Enter Enter wait:1");
  EXPECT_EQ(parameters(again), " lambda = 1.0    diametro =  50     modo = 1     beta = 0.573 graus");
}

}  // namespace
