// SPDX-License-Identifier: GPL-3.0-or-later
// Standing waves: the help screen, the entry state, the reflection
// coefficient and load phase with the load text and the ratio, the
// envelope after one period, one or two wavelengths, and the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/qd3.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The first key leaves the help screen; each frame then polls once.
harness::Run waves(const std::string& keys) { return harness::run([] { run_standing_waves(); }, "Enter " + keys); }

std::string ratio(const harness::Run& r) { return r.row(9).substr(59); }
std::string load(const harness::Run& r) { return r.row(12).substr(52); }
std::string roe(const harness::Run& r) { return r.row(25).substr(52); }

// Height of the envelope above the axis of the sum in a column, -1 if it is
// not drawn.
int envelope_height(const harness::Run& r, int x) {
  for (int y = 208; y <= 460; ++y)
    if (r.pixel(x, y) == 14) return 330 - y;
  return -1;
}

TEST(StandingWaves, HelpScreen) {
  const auto r = harness::run([] { run_standing_waves(); }, "wait:1");
  const std::vector<std::pair<int, std::string>> rows = {
      {6, "                        ONDAS ESTACIONARIAS e ROE"},
      {10, "       setas cima/baixo : coeficiente de reflexao de tensao = Vr/Vi"},
      {12, "       seta p. direita : fase da carga (indutiva, resistiva, capacitiva)"},
      {14, "       seta p. esquerda : 1 ou 2 ciclos"},
      {16, "       Pup/Pdown : velocidade de propagacao das ondas"},
      {18, "       tecla P : pausa"},
      {20, "       tecla ? : tela atual"},
      {22, "       Enter : executar"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(r.row(row), text) << "row " << row;
  EXPECT_EQ(r.cells(10, 68, 1), " ");  // the trailing blanks are printed too
  for (const int row : {1, 7, 8, 9, 11, 13, 23, 24}) EXPECT_EQ(r.row(row), "") << "row " << row;

  // Any key starts the animation, Esc included; "?" shows the help again.
  for (const char* keys : {"Esc wait:1", "'x' wait:1", "Enter '?' Space wait:1"}) {
    const auto started = harness::run([] { run_standing_waves(); }, keys);
    EXPECT_FALSE(started.returned) << keys;
    EXPECT_EQ(started.row(1), "   Vi = onda incidente     Vr = onda refletida") << keys;
    EXPECT_EQ(started.row(30), "             Vi + Vr = onda resultante") << keys;
  }
  EXPECT_EQ(waves("'?'").row(6), "                        ONDAS ESTACIONARIAS e ROE");
}

TEST(StandingWaves, EntryStateIsAnOpenLineWhoseEnvelopeComesAfterOnePeriod) {
  // 180 frames of 2 degrees make a period: the phase wraps in frame 181.
  const auto before = waves("wait:179");
  EXPECT_EQ(ratio(before), "    Vr/Vi = +1.0");
  EXPECT_EQ(load(before), " Zc = infinito (aberto)");
  EXPECT_EQ(before.cells(12, 46, 7), "Carga :");
  EXPECT_EQ(before.cells(12, 2, 7), "Gerador");
  EXPECT_EQ(roe(before), "ROE = Vmax/Vmin = Infinita");
  EXPECT_EQ(before.cells(13, 18, 17), std::string(17, ' '));
  EXPECT_EQ(envelope_height(before, 379), -1);

  const auto after = waves("wait:180");
  EXPECT_EQ(after.cells(13, 18, 17), "onda estacionaria");
  // An open end: a voltage maximum of twice the incident wave at the load
  // and half a wavelength before it, a node a quarter wavelength before it
  // (the dotted verticals at x = 200 and 290).
  EXPECT_EQ(envelope_height(after, 379), 120);
  EXPECT_EQ(envelope_height(after, 200), 120);
  EXPECT_NEAR(envelope_height(after, 290), 0, 2);
}

TEST(StandingWaves, ReflectionCoefficientLoadAndRatio) {
  struct Case {
    std::string keys, ratio, load, roe;
  };
  for (const Case& c : std::vector<Case>{
           {"", "+1.0", " Zc = infinito (aberto)", " Infinita"},
           {"Up", "+1.0", " Zc = infinito (aberto)", " Infinita"},  // held at 1
           {"Down", "+0.9", " Zc > Zo", " 19.00"},
           {times(5, "Down"), "+0.5", " Zc > Zo", "  3.00"},
           {times(10, "Down"), "+0.0", " Zc = Zo", "  1.00"},
           {times(15, "Down"), "-0.5", " Zc < Zo", "  3.00"},
           {times(20, "Down"), "-1.0", " Zc = zero (curto)", " Infinita"},
           {times(21, "Down"), "-1.0", " Zc = zero (curto)", " Infinita"},  // held at -1
           {"Right", "+1.0", " (capacitiva)", " Infinita"},
           {"Right Right", "+1.0", " (indutiva)", " Infinita"},  // 90 degrees becomes -45
           {"Right Right Right", "+1.0", " Zc = infinito (aberto)", " Infinita"},
           {times(5, "Down") + "Right", "+0.5", " (capacitiva)", "  3.00"},
           {times(15, "Down") + "Right", "-0.5", " (indutiva)", "  3.00"},
           {times(15, "Down") + "Right Right", "-0.5", " (capacitiva)", "  3.00"},
           {times(20, "Down") + "Right", "-1.0", " (indutiva)", " Infinita"},
           {times(10, "Down") + "Right", "+0.0", " Zc = Zo", "  1.00"},  // no reflection, no reactance shown
           // Letters with the scan codes of the arrows act as the arrows.
           {"'P' 'x' Down Down 'H'", "+0.9", " Zc > Zo", " 19.00"},
           {"'M'", "+1.0", " (capacitiva)", " Infinita"},
       }) {
    const auto r = waves(c.keys + " wait:1");
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(ratio(r), "    Vr/Vi = " + c.ratio) << c.keys;
    EXPECT_EQ(load(r), c.load) << c.keys;
    EXPECT_EQ(roe(r), "ROE = Vmax/Vmin =" + c.roe) << c.keys;
  }
}

TEST(StandingWaves, LevelMarksAndEnvelopeFollowTheCoefficient) {
  struct Case {
    int downs;
    int v_max, v_min;          // heights of the marks at x = 580 and 560
    int at_load, at_quarter;   // envelope at the load and a quarter wave before
    const char* vr_row5;       // "Vr" above the axis, or nothing there
  };
  for (const Case& c : std::vector<Case>{
           {5, 90, 30, 90, 30, "Vr"},
           {10, 60, 60, 60, 60, "Vr"},
           {15, 90, 30, 30, 90, "  "},
           {20, 120, 0, 1, 120, "  "},
       }) {
    const auto r = waves(times(c.downs, "Down") + "wait:180");
    const std::string k = std::to_string(c.downs) + " Down";
    EXPECT_EQ(r.pixel(580, 330 - c.v_max), 14) << k;
    EXPECT_NE(r.pixel(580, 329 - c.v_max), 14) << k;
    EXPECT_EQ(r.pixel(560, 330 - c.v_min), 11) << k;
    EXPECT_NE(r.pixel(560, 329 - c.v_min), 11) << k;
    EXPECT_NEAR(envelope_height(r, 379), c.at_load, 2) << k;
    EXPECT_NEAR(envelope_height(r, 290), c.at_quarter, 2) << k;
    EXPECT_EQ(r.cells(5, 55, 2), c.vr_row5) << k;
  }

  // With no reflection there is no reflected wave (its pixels lie under the
  // axis) and the sum is the incident wave; "Vr" stays at its place, the
  // swing labels go.
  const auto r = waves(times(10, "Down") + "wait:20");
  EXPECT_EQ(r.cells(17, 55, 5), "     ");
  EXPECT_EQ(r.cells(18, 55, 5), "     ");
  int checked = 0;
  for (int x = 21; x < 380; ++x) {
    if (x % 90 == 20) continue;  // the dotted verticals
    for (int y = 41; y < 160; ++y) {
      ASSERT_NE(r.pixel(x, y), 13) << x << "," << y;
      if (r.pixel(x, y) == 10 && y != 100) {
        EXPECT_EQ(r.pixel(x, y + 230), 11) << x << "," << y;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 300);
  // A negative coefficient writes "Vr" below the axis, with its swing labels.
  const auto negative = waves(times(11, "Down") + "wait:1");
  EXPECT_EQ(negative.cells(8, 55, 2), "Vr");
  EXPECT_EQ(negative.cells(17, 55, 5), "+|Vr|");
  EXPECT_EQ(negative.cells(18, 55, 5), "-|Vr|");
}

TEST(StandingWaves, OneOrTwoWavelengths) {
  // The first frame after a reset has the phase 360: the incident wave at
  // column 15 (x = 35) is 60 sin(15 degrees) with one wavelength, 60 sin(30
  // degrees) with two.
  struct Case {
    std::string keys;
    int y;
  };
  for (const Case& c : std::vector<Case>{{"Up", 84}, {"Left", 70}, {"Left Left", 84}, {"'K'", 70}}) {
    const auto r = waves(c.keys);
    EXPECT_EQ(r.pixel(35, c.y), 10) << c.keys;
    EXPECT_EQ(r.pixel(35, 154 - c.y), 0) << c.keys;
  }
}

TEST(StandingWaves, PauseHelpAndEsc) {
  struct Case {
    std::string keys;
    bool returned;
    std::string ratio;
  };
  for (const Case& c : std::vector<Case>{
           {"'p' Down wait:1", false, "+1.0"},      // the key that ends the pause does nothing else
           {"'P' Down wait:1", false, "+1.0"},
           {"'p' 'x' Down wait:1", false, "+0.9"},
           {"'p' Esc wait:1", false, "+1.0"},
           {"Down '?' Enter wait:1", false, "+0.9"},  // the help keeps the parameters
           {"wait:5 Esc", true, "+1.0"},
       }) {
    const auto r = waves(c.keys);
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(r.returned, c.returned) << c.keys;
    EXPECT_EQ(ratio(r), "    Vr/Vi = " + c.ratio) << c.keys;
  }
}

}  // namespace
