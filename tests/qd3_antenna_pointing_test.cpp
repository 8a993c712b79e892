// SPDX-License-Identifier: GPL-3.0-or-later
// Antenna pointing: the geometry in process; the help screen, the figures,
// the compass and elevation drawings, the keys, the limits and the
// satellite table through the headless program.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/antenna_pointing.h"
#include "qd3/qd3.h"
#include "simcore/format.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: the first Enter leaves the help screen.
harness::Run pointing(const std::string& keys) {
  return harness::run([] { run_antenna_pointing(); }, "Enter " + keys);
}

std::string elevation(const harness::Run& r) { return r.cells(25, 63, 12); }
std::string azimuth(const harness::Run& r) { return r.cells(27, 22, 12); }
std::string polarisation(const harness::Run& r) { return r.cells(27, 63, 5); }
std::string distance(const harness::Run& r) { return r.cells(29, 63, 5); }
std::string magnetic(const harness::Run& r) { return r.row(29).substr(3, 36); }
std::string name(const harness::Run& r) { return r.cells(5, 66, 13); }

// Whether any pixel of a colour lies within 1 pixel of (x, y).
bool near_colour(const harness::Run& r, double x, double y, int colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (r.pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy) == colour) return true;
  return false;
}

// The point at a distance along a compass bearing (degrees clockwise from north).
struct At {
  double x, y;
};
At compass(double bearing, double length) {
  const double a = bearing * 3.14159265358979 / 180;
  return {163 + length * std::sin(a), 262 - length * std::cos(a)};
}

TEST(AntennaPointingGeometry, Cases) {
  struct Case {
    PointingSite site;
    bool visible;
    double elevation, azimuth, polarisation, distance;
  };
  for (const Case& c : std::vector<Case>{
           {pointing_entry, true, 53.09, 305.02, -50.56, 36890},
           // on the equator under the satellite: overhead, no azimuth
           {{70, 0, 0, 70}, true, 90, -1, 0, 35786},
           // north of the equator on the satellite's meridian: due south
           {{70, 40, 0, 70}, true, 43.72, 180, 0, 37503},
           // on the equator west of the satellite: due east, polarisation -90
           {{80, 0, 0, 70}, true, 78.23, 90, -90, 35900},
           // a quarter of the way round: below the horizon
           {{0, 0, 0, 90}, false, -1, -1, 0, 0},
           {{44.5f, -19.5f, 19, 130}, false, -1, -1, 0, 0},
       }) {
    const PointingAngles a = pointing_angles(c.site);
    const std::string at = std::to_string(c.site.antenna_longitude) + " " + std::to_string(c.site.antenna_latitude) +
                           " " + std::to_string(c.site.satellite_longitude);
    EXPECT_EQ(a.visible, c.visible) << at;
    EXPECT_NEAR(a.elevation, c.elevation, 0.05) << at;
    EXPECT_NEAR(a.azimuth, c.azimuth, 0.05) << at;
    if (c.visible) {
      EXPECT_NEAR(a.polarisation, c.polarisation, 0.05) << at;
      EXPECT_NEAR(a.distance, c.distance, 1) << at;
    }
  }
}

TEST(AntennaPointingGeometry, OneVisibilityLimitForTheAnglesAndTheFigures) {
  // Along the equator the arc to the sub-satellite point is dl itself; the
  // limit lies near 81.3 degrees. A visible satellite never has a negative
  // elevation, and an invisible one never a positive.
  for (float dl = 81.0f; dl < 81.6f; dl += 0.0005f) {
    const PointingAngles a = pointing_angles({dl, 0, 0, 0});
    if (a.visible) {
      EXPECT_GE(a.elevation, 0) << dl;
    } else {
      EXPECT_EQ(a.elevation, -1) << dl;
      EXPECT_EQ(a.azimuth, -1) << dl;
    }
  }
  EXPECT_TRUE(pointing_angles({81.2f, 0, 0, 0}).visible);
  EXPECT_FALSE(pointing_angles({81.4f, 0, 0, 0}).visible);
}

TEST(AntennaPointingGeometry, OverheadWithoutBeingExactlyUnderTheSatellite) {
  // cos(lat) and cos(dl) round to 1 in single precision: the root of
  // 1 - cg^2 is 0, and the satellite counts as overhead.
  for (const PointingSite& site : {PointingSite{70, 0.0001f, 0, 70}, PointingSite{180, 0, 0, -180}}) {
    const PointingAngles a = pointing_angles(site);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(a.elevation, 90);
    EXPECT_EQ(a.azimuth, -1);
    EXPECT_TRUE(std::isfinite(a.polarisation));
    EXPECT_NEAR(a.distance, 35786, 1);
  }
}

TEST(AntennaPointing, HelpScreen) {
  const auto r = harness::run_program(qd3_program(), "Down Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25);
  const std::vector<std::pair<int, std::string>> rows = {
      {4, "          ORIENTACAO DE ANTENA PARA SATELITE GEOESTACIONARIO"},
      {8, "       setas para dir./esq. : escolha do parametro"},
      {10, "       setas para cima/baixo : alteram o parametro (ajuste fino)"},
      {12, "       Pup/Pdown : alteram o parametro (ajuste grosso)"},
      {14, "       tecla ? : tela atual"},
      {16, "       Enter : executar                       Esc : Sair"},
      {19, "       Desvio magnetico = declinacao do norte magnetico."},
      {21, "       Latitude : S = Sul, N = Norte"},
      {22, "       Longitude e declinacao : O = Oeste, L = Leste"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(r.row(row), text) << "row " << row;
  for (int row : {1, 5, 9, 17, 18, 20, 23}) EXPECT_EQ(r.row(row), "") << "row " << row;

  // Other keys are ignored; Esc leaves for the menu, from here and from the screen.
  EXPECT_EQ(harness::run([] { run_antenna_pointing(); }, "'x' Up Left").frame.mode,
            simcore::ScreenMode::text_80x25);
  EXPECT_TRUE(harness::run([] { run_antenna_pointing(); }, "Esc").returned);
  EXPECT_TRUE(pointing("Esc").returned);
  EXPECT_TRUE(pointing("'?' Esc").returned);
}

TEST(AntennaPointing, EntryFiguresAndDrawing) {
  const auto r = harness::run_program(qd3_program(), "Down Down Enter Enter wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(2), "      Coordenadas da antena          Desvio          Dados do satelite");
  EXPECT_EQ(r.row(3), "     Longitude       Latitude       magnetico      Longitude        Nome");
  EXPECT_EQ(r.row(5), "      44.5  O        19.5  S         19.0  O        70.0  O");
  EXPECT_EQ(r.cells(25, 52, 23), "Elevação : 53.1 graus  ");
  EXPECT_EQ(r.cells(27, 12, 21), "Azimute : 305.0 graus");
  EXPECT_EQ(r.cells(27, 49, 25), "Polarização : -50.6 graus");
  EXPECT_EQ(r.cells(29, 51, 20), "Distancia : 36890 km");
  EXPECT_EQ(magnetic(r), "Azimute magnetico : 36.0 graus Oeste");
  EXPECT_EQ(r.cells(9, 21, 1), "N");
  EXPECT_EQ(r.cells(17, 5, 1), "O");
  EXPECT_EQ(r.cells(17, 37, 1), "L");
  EXPECT_EQ(r.cells(25, 21, 1), "S");
  EXPECT_EQ(r.cells(10, 50, 5), "Vert.");
  EXPECT_EQ(r.cells(21, 74, 4), "Hor.");

  // The antenna longitude's box is selected (white), the others cyan.
  EXPECT_EQ(r.pixel(15, 70), 15);
  EXPECT_EQ(r.pixel(140, 70), 3);
  EXPECT_EQ(r.pixel(625, 55), 3);
  // Compass: rose, magnetic north 19 degrees west in green, azimuth in yellow,
  // and the marker 109 cos(53.1) pixels out along the azimuth.
  EXPECT_EQ(r.pixel(163, 152), 7);
  EXPECT_EQ(r.pixel(53, 262), 7);
  const At decl = compass(-19, 80), az = compass(305.02, 100), marker = compass(305.02, 109 * std::cos(53.09 / 57.29578));
  EXPECT_TRUE(near_colour(r, decl.x, decl.y, 2));
  EXPECT_TRUE(near_colour(r, az.x, az.y, 14));
  EXPECT_EQ(r.pixel(int(std::lround(marker.x)) + 2, int(std::lround(marker.y))), 14);
  // Elevation: the line at 53.1 degrees and its foot on the base line.
  const double e = 53.09 / 57.29578;
  EXPECT_TRUE(near_colour(r, 410 + 120 * std::cos(e), 327 - 120 * std::sin(e), 14));
  EXPECT_EQ(r.pixel(int(std::lround(410 + 150 * std::cos(e))), 325), 14);
  EXPECT_EQ(r.pixel(410, 200), 7);
  EXPECT_EQ(r.pixel(560, 327), 7);
}

TEST(AntennaPointing, NewLinesReplaceTheOldOnes) {
  // Ten steps of 0.5 degrees east of the antenna's longitude: the azimuth and
  // the elevation change; the old lines are gone.
  const auto r = pointing(times(10, "Down"));
  EXPECT_EQ(r.cells(5, 6, 8), " 39.5  O");
  const PointingAngles now = pointing_angles({39.5f, -19.5f, 19, 70});
  const At old_az = compass(305.02, 100), new_az = compass(now.azimuth, 100);
  EXPECT_FALSE(near_colour(r, old_az.x, old_az.y, 14));
  EXPECT_TRUE(near_colour(r, new_az.x, new_az.y, 14));
  const double e0 = 53.09 / 57.29578, e1 = now.elevation / 57.29578;
  EXPECT_FALSE(near_colour(r, 410 + 120 * std::cos(e0), 327 - 120 * std::sin(e0), 14));
  EXPECT_TRUE(near_colour(r, 410 + 120 * std::cos(e1), 327 - 120 * std::sin(e1), 14));
  EXPECT_EQ(elevation(r), simcore::picture("##.#", now.elevation) + " graus  ");
}

TEST(AntennaPointing, AntennaUnderTheSatellite) {
  // Longitude 44.5 + 20 + 11 x 0.5 = 70 and latitude -19.5 + 20 - 0.5 = 0.
  const auto r = pointing("PgUp PgUp " + times(11, "Up") + "Right PgUp PgUp Down");
  EXPECT_EQ(r.cells(5, 6, 23), " 70.0  O         0.0   ");
  EXPECT_EQ(elevation(r), "90.0 graus  ");
  EXPECT_EQ(azimuth(r), "Indefinido  ");
  EXPECT_EQ(polarisation(r), " +0.0");
  EXPECT_EQ(distance(r), "35786");
  // The marker of a satellite overhead sits at the compass centre.
  EXPECT_EQ(r.pixel(165, 262), 14);
}

TEST(AntennaPointing, InvisibleSatellite) {
  // The satellite at 130 degrees west, 85.5 degrees from the antenna.
  const auto r = pointing("Right Right Right " + times(6, "PgUp"));
  EXPECT_EQ(r.cells(5, 52, 8), "130.0  O");
  EXPECT_EQ(r.cells(25, 52, 23), "Elevação : Invisivel ! ");
  EXPECT_EQ(azimuth(r), "Indefinido  ");
  // The figures and their units are wiped.
  EXPECT_EQ(r.row(27).substr(48), "Polarização :");
  EXPECT_EQ(r.row(29).substr(50), "Distancia :");
  // Without an azimuth the magnetic azimuth is the declination minus 1.
  EXPECT_EQ(magnetic(r), "Azimute magnetico : 18.0 graus Leste");
  // No elevation line, no markers.
  for (int y = 170; y < 326; y += 4)
    for (int x = 412; x < 560; x += 2) ASSERT_NE(r.pixel(x, y), 14) << x << "," << y;
}

TEST(AntennaPointing, ParameterLimitsAndSides) {
  struct Case {
    std::string keys;
    int col;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"Up", 6, " 45.0  O"},
           {"PgDn", 6, " 34.5  O"},
           {times(16, "PgUp"), 6, "180.0  O"},
           {times(4, "PgDn") + times(9, "Down"), 6, "  0.0   "},
           {times(25, "PgDn"), 6, "180.0  L"},
           {"Right " + times(11, "PgUp"), 22, "90.0  N"},
           {"Right " + times(11, "PgDn"), 22, "90.0  S"},
           {"Right Right " + times(3, "PgUp"), 38, "45.0  O"},
           {"Right Right " + times(7, "PgDn"), 38, "45.0  L"},
           {"Right Right PgDn PgDn Up Up", 38, " 0.0   "},
           {"Right Right Right " + times(12, "PgUp"), 52, "180.0  O"},
           {"Right Right Right " + times(26, "PgDn"), 52, "180.0  L"},
           // capital letters act as the arrows
           {"'H'", 6, " 45.0  O"},
           {"'I'", 6, " 54.5  O"},
           {"'M' 'P'", 22, "20.0  S"},
           // Enter and other keys do nothing
           {"Enter '5' Enter 'x'", 6, " 44.5  O"},
       }) {
    const auto r = pointing(c.keys);
    EXPECT_EQ(r.cells(5, c.col, int(c.text.size())), c.text) << c.keys;
  }
}

TEST(AntennaPointing, SatelliteTable) {
  struct Case {
    std::string keys, name, longitude;
  };
  for (const Case& c : std::vector<Case>{
           {"Left", "  NSS K-803  ", " 21.5  O"},  // Left from the first box wraps to the table
           {"Right Right Right Right Up Up Up Up Up", " Panamsat 5  ", " 58.0  O"},
           {"Left " + times(5, "Up") + "PgUp", "  NSS K-803  ", " 21.5  O"},  // 15 wraps to 0, not 2
           {"Left Up Up Up PgDn", "Inmarsat AORE", " 15.5  O"},               // -7 wraps to 12
           {"Left Down", "Inmarsat AORE", " 15.5  O"},
           {"Left " + times(12, "Up") + "Up", "  NSS K-803  ", " 21.5  O"},
           {"Left " + times(8, "Up"), "  Nahuel 1A  ", " 71.8  O"},
           {"Left " + times(10, "Up"), "Galaxy 8I 3R ", " 95.0  O"},
           // The satellite's longitude away from the entry's blanks the name,
           // and back on it shows it again.
           {"Left " + times(7, "Up") + "Left", "Brasilsat B1 ", " 70.0  O"},
           {"Left " + times(7, "Up") + "Left Up", "             ", " 70.5  O"},
           {"Left " + times(7, "Up") + "Left Up Down", "Brasilsat B1 ", " 70.0  O"},
           {"Left " + times(8, "Up") + "Left PgUp PgDn", "  Nahuel 1A  ", " 71.8  O"},
           // Selecting the longitude recognises the table's current entry.
           {"Right Right Right", "             ", " 70.0  O"},
       }) {
    const auto r = pointing(c.keys);
    EXPECT_EQ(name(r), c.name) << c.keys;
    EXPECT_EQ(r.cells(5, 52, 8), c.longitude) << c.keys;
  }
}

TEST(AntennaPointing, TableEntryAndNameLastFromVisitToVisit) {
  // Second visit: the antenna and the satellite's longitude start again, the
  // table index and the name shown do not; the first box is selected.
  const auto r = harness::run(
      [] {
        run_antenna_pointing();
        run_antenna_pointing();
      },
      "Enter Left Up Up Up Esc Enter wait:1");
  EXPECT_EQ(name(r), "PanAmSat 6/3 ");
  EXPECT_EQ(r.cells(5, 52, 8), " 70.0  O");
  EXPECT_EQ(r.pixel(15, 70), 15);
  const auto again = harness::run(
      [] {
        run_antenna_pointing();
        run_antenna_pointing();
      },
      "Enter Left Up Up Up Esc Enter Left");
  EXPECT_EQ(again.cells(5, 52, 8), " 43.0  O");
}

TEST(AntennaPointing, HelpKeepsTheSiteAndSelectsTheFirstBox) {
  const auto r = pointing("Up Right Up '?' Enter");
  EXPECT_EQ(r.cells(5, 6, 23), " 45.0  O        19.0  S");
  EXPECT_EQ(r.pixel(15, 70), 15);
  EXPECT_EQ(r.pixel(140, 70), 3);
}

}  // namespace
