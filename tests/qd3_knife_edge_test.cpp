// SPDX-License-Identifier: GPL-3.0-or-later
// Knife-edge obstacle: the attenuation of the obstacle in process; the help
// screen, the figures, the Fresnel zone and the obstacle, the keys, the
// typed values and their limits through the headless program.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/antenna_pointing.h"
#include "qd3/knife_edge.h"
#include "qd3/qd3.h"
#include "simcore/format.h"

namespace {

// Runs the simulation alone: the first Enter leaves the help screen.
harness::Run knife_edge(const std::string& keys) {
  return harness::run([] { run_knife_edge(); }, "Enter " + keys);
}

// F = 1000 MHz, D = 10 km and, with D selected, the obstacle at mid-path;
// then d1 is selected.
const std::string mid_path_link = "Enter '1000' Enter Right Enter '10' Enter Right ";

std::string frequency(const harness::Run& r) { return r.cells(3, 6, 9); }
std::string distance(const harness::Run& r) { return r.cells(3, 19, 12); }
std::string d1(const harness::Run& r) { return r.cells(3, 35, 12); }
std::string height(const harness::Run& r) { return r.cells(3, 52, 9); }
std::string wavelength(const harness::Run& r) { return r.cells(8, 4, 11); }
std::string loss(const harness::Run& r) { return r.cells(8, 23, 5); }
std::string d2(const harness::Run& r) { return r.cells(8, 35, 12); }
std::string radius(const harness::Run& r) { return r.cells(8, 52, 9); }
std::string obstacle(const harness::Run& r) { return r.cells(8, 69, 5); }
std::string r_max(const harness::Run& r) { return r.cells(14, 40, 9); }

// Rows of the obstacle's yellow sides in the middle of the screen: the
// topmost (the apex, unless the path or the zone covers it) and the count.
int apex_row(const harness::Run& r) {
  for (int y = 0; y < 480; ++y)
    for (int x = 280; x <= 360; ++x)
      if (r.pixel(x, y) == 14) return y;
  return -1;
}
int yellow_pixels(const harness::Run& r) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) n += r.pixel(x, y) == 14;
  return n;
}

TEST(KnifeEdgeAttenuation, CasesOfTheTable) {
  struct Case {
    float nu;
    double am;
  };
  for (const Case& c : std::vector<Case>{
           {0, 6.2},  // the edge on the path: 6 dB
           {1, 14.0555},
           {3, 22.1948},
           {-0.5f, 1.9203},
           {-1, -1.6555},  // still the logarithmic law
           {-1.5f, -0.09},
           {-1.83f, 0.9},  // the first straight piece up to -1.83
           {-2, 0.4432},
           {-2.32f, -0.6},
           {-2.5f, -0.172},
           {-2.75f, 0.418},
           {-2.8f, 0.2},
           {-2.88f, 0.2},
           {-2.881f, 0},  // just below -2.88 the lowest piece holds
           {-2.9f, 0},
           {-100, 0},
       }) {
    EXPECT_NEAR(obstacle_attenuation(c.nu), c.am, 2e-4) << "nu " << c.nu;
  }
  // An edge far above a thin zone: large, finite.
  EXPECT_NEAR(obstacle_attenuation(1e30f), 612.42, 0.01);
  EXPECT_TRUE(std::isfinite(obstacle_attenuation(FLT_MAX)));
}

TEST(KnifeEdge, HelpScreenScrolledThreeRows) {
  const auto r = harness::run_program(qd3_program(), "Down Down Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25);
  const std::vector<std::pair<int, std::string>> rows = {
      {3, "          PROPAGACAO NO ESPACO LIVRE E OBSTACULO EM GUME DE FACA"},
      {7, "     setas para dir./esq. : escolha do parametro : F , D , d1 , h."},
      {9, "     setas para cima/baixo : alteram o parametro (ajuste fino : de 1 em 1)"},
      {11, "     Pup/Pdown : alteram o parametro (ajuste grosso : de 10 em 10)"},
      {13, "     D : distancia total do enlace.    d1 e d2 : posicao do obstaculo."},
      {15, "     Ao : atenuacao no espaco livre.   Am : atenuacao do obstaculo."},
      {17, "     r : raio do 1o elipsoide de Fresnel.    h : altura do obstaculo."},
      {19, "     para entrar un novo valor do parametro selecionado: Enter, valor, Enter."},
      {21, "     tecla ? : tela atual.               Obs : Am com precisao de +/- 0,3 dB"},
      {23, "     Enter : executar.                                         Esc : Sair."},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(r.row(row), text) << "row " << row;
  for (int row : {1, 2, 4, 5, 6, 8, 22, 24, 25}) EXPECT_EQ(r.row(row), "") << "row " << row;

  EXPECT_EQ(harness::run([] { run_knife_edge(); }, "'x' Up").frame.mode, simcore::ScreenMode::text_80x25);
  EXPECT_TRUE(harness::run([] { run_knife_edge(); }, "Esc").returned);
  EXPECT_TRUE(knife_edge("Esc").returned);
  EXPECT_TRUE(knife_edge("'?' Esc").returned);
}

TEST(KnifeEdge, EntryWithoutASatellite) {
  const auto r = harness::run_program(qd3_program(), "Down Down Down Enter Enter wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), "      F (MHz)         D (km)         d1 (km)         h (m)        novo valor");
  EXPECT_EQ(r.row(6), "    lambda (m)        Ao (dB)        d2 (km)         r (m)           Am (dB)");
  EXPECT_EQ(frequency(r), "      1.0");
  EXPECT_EQ(distance(r), "       1.000");
  EXPECT_EQ(d1(r), "       0.000");
  EXPECT_EQ(height(r), "    0.000");
  EXPECT_EQ(wavelength(r), "    300.000");
  EXPECT_EQ(loss(r), " 32.5");
  EXPECT_EQ(d2(r), "       1.000");
  EXPECT_EQ(radius(r), "    0.000");
  EXPECT_EQ(obstacle(r), "  0.0");
  EXPECT_EQ(r.cells(12, 33, 18), "1a zona de Fresnel");
  EXPECT_EQ(r.cells(14, 32, 19), " r max =  273.850 m");
  // No obstacle; the zone 61 pixels high at mid-path and 0 at the ends.
  EXPECT_EQ(yellow_pixels(r), 0);
  EXPECT_EQ(r.pixel(320, 239), 2);
  EXPECT_EQ(r.pixel(320, 361), 2);
  EXPECT_EQ(r.pixel(320, 270), 2);  // the mid-path radius
  EXPECT_EQ(r.pixel(100, 300), 3);  // the direct path
  EXPECT_EQ(r.pixel(20, 300), 3);
  EXPECT_EQ(r.pixel(170, 300 - 5 * std::sqrt(450.0 * 150 / 600) + 0.5), 2);
  // Boxes: the parameters' cyan with F selected, the results' magenta.
  EXPECT_EQ(r.pixel(15, 40), 11);
  EXPECT_EQ(r.pixel(140, 40), 3);
  EXPECT_EQ(r.pixel(625, 40), 3);
  EXPECT_EQ(r.pixel(15, 120), 13);
  EXPECT_EQ(r.pixel(625, 120), 13);
}

TEST(KnifeEdge, ObstacleAtMidPath) {
  const auto r = knife_edge(mid_path_link);
  EXPECT_EQ(distance(r), "      10.000");
  EXPECT_EQ(d1(r), "       5.000");
  EXPECT_EQ(wavelength(r), "      0.300");
  EXPECT_EQ(loss(r), "112.5");
  EXPECT_EQ(d2(r), "       5.000");
  EXPECT_EQ(radius(r), "   27.385");
  EXPECT_EQ(r_max(r), "   27.385");
  EXPECT_EQ(obstacle(r), "  6.2");
  // The apex on the direct path, which is drawn over it.
  EXPECT_EQ(r.pixel(320, 300), 3);
  EXPECT_EQ(apex_row(r), 301);
  EXPECT_EQ(r.pixel(305, 479), 14);
  EXPECT_EQ(r.pixel(335, 479), 14);

  // h = r: the apex on the edge of the zone, 61.23 pixels above the path.
  const auto edge = knife_edge(mid_path_link + "Right Enter '27.385' Enter");
  EXPECT_EQ(height(edge), "   27.385");
  EXPECT_EQ(obstacle(edge), " 16.4");
  EXPECT_EQ(edge.pixel(320, 239), 2);
  EXPECT_EQ(apex_row(edge), 240);

  // Below the path: a small, then no attenuation.
  const auto below = knife_edge(mid_path_link + "Right Enter '-10' Enter");
  EXPECT_EQ(obstacle(below), "  1.8");
  EXPECT_EQ(apex_row(below), 322);
  EXPECT_EQ(obstacle(knife_edge(mid_path_link + "Right Enter '-80' Enter")), "  0.0");

  // The obstacle moves: the previous one is erased.
  const auto moved = knife_edge(mid_path_link + "Enter '2' Enter");
  EXPECT_EQ(d1(moved), "       2.000");
  EXPECT_EQ(moved.pixel(305, 479), 0);
  EXPECT_EQ(moved.pixel(335, 479), 0);
  EXPECT_EQ(moved.pixel(140 - 15, 479), 14);
  EXPECT_EQ(moved.pixel(140 + 15, 479), 14);
  // Back at an end of the path there is no Fresnel radius: only the erasing.
  const auto at_end = knife_edge(mid_path_link + "Enter '0' Enter");
  EXPECT_EQ(radius(at_end), "    0.000");
  EXPECT_EQ(obstacle(at_end), "  0.0");
  EXPECT_EQ(yellow_pixels(at_end), 0);
}

TEST(KnifeEdge, KeysAndLimits) {
  struct Case {
    std::string keys;
    std::string (*field)(const harness::Run&);
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"Up", frequency, "      2.0"},
           {"PgUp", frequency, "     11.0"},
           {"Down", frequency, "      1.0"},  // 0 is below 1
           {"'H' 'I'", frequency, "     12.0"},
           {"Right", d1, "       0.500"},  // selecting D puts the obstacle at mid-path
           {"Right Down", distance, "       1.000"},  // 0 becomes 1 again
           {"Right Enter '0.5' Enter", distance, "       0.500"},
           {"Right Enter '0.5' Enter", d1, "       0.250"},
           {"Right Enter '0.0005' Enter", distance, "       1.000"},
           {"Right PgUp Right Up", d1, "       6.500"},
           {"Right Right Up Up", d1, "       1.000"},  // not beyond D
           {"Right Right Up Up", radius, "    0.000"},
           {"Right Right Down", d1, "       0.000"},
           {"Left PgUp", height, "   10.000"},  // Left from F wraps to h
           {"Left PgDn PgDn Down", height, "  -21.000"},
           {"Right Right Right Right Up", frequency, "      2.0"},  // Right from h wraps to F
           // Selecting D brings the obstacle back to mid-path.
           {"Right Enter '10' Enter Right Enter '3' Enter Left", d1, "       5.000"},
           // An empty entry keeps the value; any other text takes its number.
           {"Left Enter '5' Enter Enter Enter", height, "    5.000"},
           {"Left Enter '5' Enter Enter 'x' Enter", height, "    0.000"},
           {"Left Enter '2.5e1' Enter", height, "   25.000"},
           // The height to three decimals, as typed.
           {"Left Enter '1.96' Enter", height, "    1.960"},
           {"Left Enter '-0.25' Enter", height, "   -0.250"},
       }) {
    const auto r = knife_edge(c.keys);
    EXPECT_EQ(c.field(r), c.text) << c.keys;
  }
}

TEST(KnifeEdge, NewValueBoxWhileTyping) {
  const auto typing = knife_edge("Right Right Enter '12'");
  EXPECT_EQ(typing.pixel(515, 40), 15);
  EXPECT_EQ(typing.pixel(625, 40), 15);
  EXPECT_EQ(typing.cells(3, 66, 3), "12 ");
  const auto done = knife_edge("Right Right Enter '0.3' Enter");
  EXPECT_EQ(done.pixel(515, 40), 3);
  EXPECT_EQ(done.cells(3, 66, 10), "          ");
  EXPECT_EQ(done.pixel(265, 40), 11);  // d1 still selected
}

TEST(KnifeEdge, HugeTypedValuesGiveNoInfinity) {
  for (const std::string& keys : std::vector<std::string>{
           mid_path_link + "Right Enter '1e39' Enter",  // h beyond the single range
           mid_path_link + "Right Enter '-1e39' Enter",
           mid_path_link + "Enter '1e-30' Enter Right Enter '1e30' Enter",  // a vanishing zone
           std::string("Enter '1e30' Enter Right Enter '1e8' Enter Right Enter '1' Enter"),  // 4 F D beyond the range
       }) {
    const auto r = knife_edge(keys);
    ASSERT_TRUE(r.finished) << keys;
    const std::string text = r.text();
    EXPECT_EQ(text.find("INF"), std::string::npos) << keys << "\n" << text;
    EXPECT_EQ(text.find("NaN"), std::string::npos) << keys << "\n" << text;
  }
  const auto high = knife_edge(mid_path_link + "Right Enter '1e39' Enter");
  EXPECT_EQ(obstacle(high), "783.1");
}

TEST(KnifeEdge, StartsFromTheLastVisibleSatelliteAndTheSharedSelection) {
  // From the antenna pointing with the declination selected: D is the slant
  // distance, d1 (the same index) is selected.
  const auto r = harness::run(
      [] {
        run_antenna_pointing();
        run_knife_edge();
      },
      "Enter Right Right Esc Enter wait:1");
  const PointingAngles a = pointing_angles(pointing_entry);
  EXPECT_EQ(distance(r), simcore::picture("########.###", a.distance));
  EXPECT_EQ(d1(r), "       0.000");
  EXPECT_EQ(r.pixel(265, 40), 11);
  EXPECT_EQ(r.pixel(15, 40), 3);
  // With D's index selected there, the obstacle starts at mid-path; the
  // table's index (4) wraps to F.
  const auto mid = harness::run(
      [] {
        run_antenna_pointing();
        run_knife_edge();
      },
      "Enter Right Esc Enter wait:1");
  EXPECT_EQ(d1(mid), simcore::picture("########.###", a.distance / 2));
  const auto wrapped = harness::run(
      [] {
        run_antenna_pointing();
        run_knife_edge();
      },
      "Enter Left Esc Enter wait:1");
  EXPECT_EQ(wrapped.pixel(15, 40), 11);
  // An invisible satellite leaves the last visible one's distance.
  const auto last = harness::run(
      [] {
        run_antenna_pointing();
        run_knife_edge();
      },
      "Enter Right Right Right PgUp PgUp PgUp PgUp PgUp PgUp Esc Enter wait:1");
  ASSERT_FALSE(pointing_angles({44.5f, -19.5f, 19, 130}).visible);
  EXPECT_EQ(distance(last), simcore::picture("########.###", pointing_angles({44.5f, -19.5f, 19, 120}).distance));
}

}  // namespace
