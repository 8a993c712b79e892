// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite orbit: the help screen, the figures of the ellipse, the keys and
// their limits, the presets, the typed entries and the Kepler animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/orbit.h"
#include "qd3/qd3.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: the first Enter leaves the help screen.
harness::Run orbit(const std::string& keys) { return harness::run([] { run_orbit(); }, "Enter " + keys); }

std::string eccentricity(const harness::Run& r) { return r.cells(1, 19, 5); }
std::string perigee(const harness::Run& r) { return r.row(1).substr(56); }

// The satellite's pixel after time step j of n, from Kepler's equation solved
// in double precision (independently of the simulation's single precision).
struct Pixel {
  int x, y;
};
Pixel satellite_pixel(double e, double hp, double n, int j) {
  const double pi = 3.14159265358979;
  const double rp = hp + 6378, a = rp / (1 - e), b = a * std::sqrt(1 - e * e);
  const double s = std::max(2 * a / 620, 2 * b / 450), xf = a * e / s + 320;
  const double m = j * 2 * pi / n;
  double E = m;
  for (int i = 0; i < 50; ++i) E -= (E - e * std::sin(E) - m) / (1 - e * std::cos(E));
  const double x = a * (std::cos(E) - e), y = b * std::sin(E);
  return {int(std::lround(xf + x / s)), int(std::lround(245 - y / s))};
}

// The number printed after a label of the speed lines.
double speed(const harness::Run& r, int row) { return std::stod(r.row(row).substr(row == 2 ? 13 : 6)); }

TEST(Orbit, HelpScreenDrawingAndKeyList) {
  const auto r = harness::run_program(qd3_program(), "Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(1, 42, 33), "  No plano da ORBITA do satelite.");
  EXPECT_EQ(r.cells(1, 22, 17), "ha         D   hp");
  EXPECT_EQ(r.cells(4, 42, 22), "  a : semi-eixo maior.");
  EXPECT_EQ(r.cells(17, 42, 31), "  Periodo = 2.PI.(a^3/G.Mt)^1/2");
  const std::vector<std::string> key_list = {
      "    Variaveis de entrada :",
      "",
      "    - setas para cima/baixo : alteram a excentricidade (0<= e <1)",
      "    - setas para dir./esq. : alteram a altura (km) do perigeu hp.",
      "    - teclas +/- : quantidade de intervalos de tempo dt iguais por orbita.",
      "    - teclas Pup/Pdn : velocidade de execucao do programa.",
      "    - tecla G : orbita geossincrona circular GEO. - tecla L : orbita da Lua.",
      "    - teclas 1 a 5 : orbitas tipicas.",
      "    - teclas E e P : entrada de valores para excentricidade e hp.",
      "    - tecla A : entrada de valor para ha, mantendo hp e recalculo de e.",
      "    - tecla ? : tela atual.          Esc : sair.         Enter : executar...",
  };
  for (size_t i = 0; i < key_list.size(); ++i) EXPECT_EQ(r.row(19 + int(i)), key_list[i]) << "row " << 19 + i;
  EXPECT_EQ(r.pixel(260, 110), 9);   // the Earth at the right-hand focus
  EXPECT_EQ(r.pixel(200, 45), 14);   // top of the ellipse, 0.85 x 100 above the centre
  EXPECT_EQ(r.pixel(151, 55), 15);   // the satellite, filled
  EXPECT_EQ(r.pixel(151, 57), 15);
}

TEST(Orbit, EntryFiguresFromTheMenu) {
  const auto r = harness::run_program(qd3_program(), "Down Enter Enter wait:5");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(30, 2, 24), "Periodo = 4 h 57 mn 19 s");
  EXPECT_EQ(r.cells(29, 2, 12), "a = 14756 km");
  EXPECT_EQ(r.cells(1, 2, 22), "Excentricidade = 0.500");
  EXPECT_EQ(r.cells(1, 57, 19), "h perigeu = 1000 km");
  EXPECT_EQ(r.cells(2, 57, 20), "h apogeu  = 15756 km");
  EXPECT_EQ(r.cells(29, 60, 17), "intervalos = 1000");
  EXPECT_EQ(r.cells(30, 60, 18), "dt = 17.83872 s   ");

  // The scale is set by the minor axis; the Earth (radius 6378 km) sits at
  // the focus, 7378 km right of the centre.
  const OrbitFigures f = orbit_figures(0.5f, 1000, 1000);
  EXPECT_NEAR(f.s, 2 * 7378 * std::sqrt(3.0) / 450, 0.01);
  EXPECT_NEAR(f.xf, 450, 0.5);
  EXPECT_NEAR(f.earth_radius, 112.3, 0.1);
  EXPECT_NEAR(f.period, 17839, 1);
  EXPECT_EQ(r.pixel(450, 245), 1);  // filled
  EXPECT_EQ(r.pixel(450, 245 - 112), 7);
  EXPECT_EQ(r.pixel(338, 245), 7);
  EXPECT_EQ(r.pixel(335, 245), 0);
  EXPECT_EQ(r.pixel(450, 245 - 115), 0);
}

TEST(Orbit, EccentricityKeysAndLimits) {
  struct Case {
    std::string keys, e;
  };
  for (const Case& c : std::vector<Case>{
           {"Up", "0.600"},
           {"'H'", "0.600"},  // a capital H is taken as Up
           {times(4, "Up"), "0.900"},
           {times(5, "Up"), "0.950"},  // 1.0 is above 0.97
           {times(5, "Down"), "0.000"},
           {"'e' '0.05' Enter Down", "0.000"},
           {"'e' '0.97' Enter", "0.970"},
           {"'e' '0.975' Enter", "0.950"},
           {"'e' '0.0009' Enter", "0.000"},
           {"'E' '-3' Enter", "0.000"},
           {"'e' '1e40' Enter", "0.950"},
       }) {
    const auto r = orbit(c.keys);
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(eccentricity(r), c.e) << c.keys;
  }
  // The entry's field: the question printed over the range it accepts.
  EXPECT_EQ(orbit("'e'").cells(1, 18, 17), "?      0<= e <.97");
}

TEST(Orbit, PerigeeKeysAndLimits) {
  struct Case {
    std::string keys, hp;
  };
  for (const Case& c : std::vector<Case>{
           {"Right", "h perigeu = 1414 km"},
           {"'M'", "h perigeu = 1414 km"},
           {"Left", "h perigeu = 707 km"},
           {"'K'", "h perigeu = 707 km"},
           {times(8, "Left"), "h perigeu = 62 km"},
           {times(14, "Left"), "h perigeu = 10 km"},
           {times(14, "Right"), "h perigeu = 100000 km"},
           {"'p' '5' Enter", "h perigeu = 10 km"},
           {"'P' '250000' Enter", "h perigeu = 100000 km"},
       }) {
    const auto r = orbit(c.keys);
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(perigee(r), c.hp) << c.keys;
  }
  // A capital P opens the perigee entry (it is tested before the key is cut
  // to its scan character), so it does not act as Down.
  const auto r = orbit("'P'");
  EXPECT_EQ(r.cells(1, 69, 10), "?       km");
  EXPECT_EQ(eccentricity(r), "0.500");
}

TEST(Orbit, TypedEntriesOnTheHelpScreen) {
  const auto asked = harness::run([] { run_orbit(); }, "'e' '0.2' Enter 'p' '2000'");
  EXPECT_EQ(asked.cells(21, 67, 5), "? 0.2");
  EXPECT_EQ(asked.cells(22, 67, 6), "? 2000");
  const auto r = harness::run([] { run_orbit(); }, "'e' '0.2' Enter 'p' '2000' Enter Enter");
  EXPECT_EQ(eccentricity(r), "0.200");
  EXPECT_EQ(perigee(r), "h perigeu = 2000 km");
}

TEST(Orbit, IntervalsHalveAndDoubleWithinLimits) {
  struct Case {
    std::string keys;
    std::string n;
  };
  for (const Case& c : std::vector<Case>{
           {"'-'", "500"},
           {times(2, "'-'"), "250"},
           {times(3, "'-'"), "125"},
           {times(4, "'-'"), "100"},  // 62.5 is below 100
           {times(4, "'-'") + "'+'", "200"},
           {times(4, "'-'") + times(2, "'+'"), "400"},
           {times(4, "'-'") + times(3, "'+'"), "800"},
           {times(4, "'-'") + times(4, "'+'"), "1600"},
           {"'+'", "2000"},
           {"'+' '+'", "2000"},
       }) {
    const auto r = orbit(c.keys);
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(r.row(29).substr(59), "intervalos = " + c.n) << c.keys;
  }
}

TEST(Orbit, SpeedLinesMatchThePerigeeAndApogeeSpeeds) {
  // Half a revolution at the entry values: 500 steps of 10 polls.
  const auto r = orbit("wait:5100");
  ASSERT_EQ(r.cells(3, 2, 5), "Vp = ");
  ASSERT_EQ(r.cells(4, 2, 5), "Va = ");
  const double mu = 398601, rp = 7378, ra = 22134;
  const double vp = std::sqrt(mu * (1 + 0.5) / rp) * 3600, va = std::sqrt(mu * (1 - 0.5) / ra) * 3600;
  EXPECT_NEAR(speed(r, 3), vp, 0.005 * vp);
  EXPECT_NEAR(speed(r, 4), va, 0.005 * va);
  // The whole lines, with the figures the single-precision steps give.
  EXPECT_EQ(r.cells(3, 2, 15), "Vp = 32407 km/h");
  EXPECT_EQ(r.cells(4, 2, 15), "Va = 10802 km/h");
  EXPECT_EQ(r.cells(2, 2, 23), "Velocidade= 10808 km/h ");
  EXPECT_GT(speed(r, 2), va);
  EXPECT_LT(speed(r, 2), vp);
}

TEST(Orbit, ApogeeLineOnlyWhenHalfOfNIsAStep) {
  // n = 250: step 125 prints it; n = 125: half of n is 62.5, never a step,
  // even after a whole revolution (125 steps of 80 polls).
  const auto r250 = orbit("'-' '-' wait:5100");
  EXPECT_EQ(r250.cells(4, 2, 5), "Va = ");
  const auto r125 = orbit("'-' '-' '-' wait:10100");
  EXPECT_EQ(r125.cells(3, 2, 5), "Vp = ");
  EXPECT_EQ(r125.row(4), "");
}

TEST(Orbit, Presets) {
  struct Case {
    std::string key, name, e, hp;
  };
  for (const Case& c : std::vector<Case>{
           {"'G'", "GEO", "0.000", "h perigeu = 35786 km"},
           {"'g'", "GEO", "0.000", "h perigeu = 35786 km"},
           {"Home", "GEO", "0.000", "h perigeu = 35786 km"},
           {"'L'", "LUA", "0.055", "h perigeu = 355715 km"},
           {"'l'", "LUA", "0.055", "h perigeu = 355715 km"},
           {"'1'", "MIR", "0.000", "h perigeu = 350 km"},
           {"'2'", "HUBBLE", "0.001", "h perigeu = 595 km"},
           {"'3'", "IRIDIUM", "0.000", "h perigeu = 780 km"},
           {"'4'", "GPS", "0.000", "h perigeu = 20200 km"},
           {"'5'", "MOLNIYA", "0.748", "h perigeu = 312 km"},
       }) {
    const auto r = orbit(c.key);
    ASSERT_TRUE(r.finished) << c.key;
    EXPECT_EQ(r.cells(1, 39, int(c.name.size())), c.name) << c.key;
    EXPECT_EQ(eccentricity(r), c.e) << c.key;
    EXPECT_EQ(perigee(r), c.hp) << c.key;
  }
}

TEST(Orbit, GeostationaryPeriodAndEqualSpeeds) {
  const OrbitFigures f = orbit_figures(0, 35786, 1000);
  EXPECT_NEAR(f.period, 86164, 1);
  const auto r = orbit("'G' wait:5100");
  EXPECT_EQ(r.cells(30, 2, 24), "Periodo = 23 h 56 mn 4 s");
  EXPECT_EQ(speed(r, 2), speed(r, 3));
  EXPECT_EQ(speed(r, 3), speed(r, 4));
}

TEST(Orbit, MoonPresetLimitLastsUntilTheNextKey) {
  // Page Up changes no figure, but it restores the limit of 100000 km, and
  // the next recompute cuts the Moon's perigee to it.
  const auto r = orbit("'L' PgUp Up");
  EXPECT_EQ(perigee(r), "h perigeu = 100000 km");
  EXPECT_EQ(eccentricity(r), "0.155");
  EXPECT_EQ(r.cells(1, 39, 3), "   ");
}

TEST(Orbit, ApogeeEntry) {
  // Below the perigee: beep, and the entry is asked again at its place.
  const auto asked = orbit("'A' '500' Enter");
  EXPECT_EQ(asked.beeps, 1);
  EXPECT_EQ(asked.cells(2, 69, 10), "?       km");

  struct Case {
    std::string keys, e, ha;
    int beeps;
  };
  for (const Case& c : std::vector<Case>{
           {"'A' '500' Enter '1000' Enter", "0.000", "h apogeu  = 1000 km", 1},
           {"'a' '30000' Enter", "0.663", "", 0},
           {"'a' '10000000' Enter", "0.950", "", 0},  // e above 0.97 becomes 0.95
           {"'a' '1e40' Enter", "0.950", "", 0},      // beyond single precision
           {"'A' Enter Esc", "0.500", "h apogeu  = 15756 km", 1},  // empty is 0: asked again; Esc keeps the orbit
           {"'A' '0' Enter '20000' Enter", "0.563", "", 1},
       }) {
    const auto r = orbit(c.keys);
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(eccentricity(r), c.e) << c.keys;
    if (!c.ha.empty()) {
      EXPECT_EQ(r.cells(2, 57, int(c.ha.size())), c.ha) << c.keys;
    }
    EXPECT_EQ(r.beeps, c.beeps) << c.keys;
  }
}

TEST(Orbit, PaceKeysAndTheirLimits) {
  EXPECT_EQ(orbit(times(3, "PgUp")).beeps, 1);  // 10, 5, 2.5, then 1.25 is held at 2
  EXPECT_EQ(orbit(times(2, "PgUp")).beeps, 0);
  EXPECT_EQ(orbit(times(7, "PgDn")).beeps, 1);  // 640 doubled is above 1024
  EXPECT_EQ(orbit(times(6, "PgDn")).beeps, 0);
  EXPECT_EQ(orbit("'I' 'I' 'I'").beeps, 1);     // capital I and Q as Page Up and Down
  EXPECT_EQ(orbit(times(7, "'Q'")).beeps, 1);

  // The satellite's progress after the same number of polls: 10 polls a step
  // at the entry pace, 5 after Page Up (which keeps the animation going).
  const auto normal = orbit("wait:1990");
  const Pixel at200 = satellite_pixel(0.5, 1000, 1000, 200);
  EXPECT_EQ(normal.pixel(at200.x, at200.y), 15);
  const auto faster = orbit("PgUp wait:1999");
  const Pixel at400 = satellite_pixel(0.5, 1000, 1000, 400);
  EXPECT_EQ(faster.pixel(at400.x, at400.y), 15);
  EXPECT_EQ(faster.pixel(at200.x, at200.y), 4);  // passed: part of the red trail
  const Pixel start = satellite_pixel(0.5, 1000, 1000, 0);
  EXPECT_EQ(faster.pixel(start.x, start.y), 4);
}

TEST(Orbit, HelpKeepsTheModelAndEscLeaves) {
  const auto help = orbit("Up '?'");
  EXPECT_EQ(help.cells(1, 42, 33), "  No plano da ORBITA do satelite.");
  const auto back = orbit("Up '?' Enter");
  EXPECT_EQ(eccentricity(back), "0.600");
  for (const char* keys : {"Esc", "Enter Esc", "Enter '?' Esc", "Enter '+' Esc"})
    EXPECT_TRUE(harness::run([] { run_orbit(); }, keys).returned) << keys;
}

TEST(Orbit, TinyEarthOfAHugeOrbitDoesNotFloodTheScreen) {
  // e = 0.95 and hp = 100000 km: the Earth is a fraction of a pixel.
  const auto r = orbit("'e' '0.95' Enter 'p' '100000' Enter");
  ASSERT_EQ(perigee(r), "h perigeu = 100000 km");
  int blue = 0;
  for (int y = 40; y < 440; ++y)
    for (int x = 0; x < 640; ++x) blue += r.pixel(x, y) == 1;
  EXPECT_LT(blue, 10);
}

}  // namespace
