// SPDX-License-Identifier: GPL-3.0-or-later
// Antenna pointing for geostationary satellites.
//
// A geostationary satellite stands over the equator at 42164 km from the
// Earth's centre, 6.61 Earth radii. Seen from an antenna at latitude lat and
// at dl degrees of longitude from the satellite, the arc between the antenna
// and the point under the satellite has the cosine cg = cos(dl) cos(lat);
// the satellite is above the horizon while cg exceeds the ratio of the two
// radii, 0.15127. Elevation, azimuth and polarisation tilt follow from the
// spherical triangle, the slant distance from the law of cosines.
//
// The screen: the compass rose (true north up, the magnetic north in green,
// the azimuth in yellow) on the left, the elevation quarter-circle on the
// right, the figures below them and the five parameters in a row of boxes on
// top. Each pass erases the previous pass's lines and markers and draws the
// new ones.
#include "antenna_pointing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "parameter_boxes.h"
#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"

using namespace simcore;

namespace {

struct Satellite {
  const char* name;  // 13 characters
  float longitude;   // degrees west
};

const Satellite satellite_table[13] = {
    {N_("  NSS K-803  "), 21.5f}, {N_("Hispasat 1A/B"), 30},   {N_("  NSS 806    "), 40.5f}, {N_("PanAmSat 6/3 "), 43},
    {N_("Intelsat 709 "), 50},    {N_(" Panamsat 5  "), 58},   {N_("Brasilsat B2 "), 65},    {N_("Brasilsat B1 "), 70},
    {N_("  Nahuel 1A  "), 71.8f}, {N_("Brasilsat B3 "), 84},   {N_("Galaxy 8I 3R "), 95},    {N_("Inmarsat AORW"), 54},
    {N_("Inmarsat AORE"), 15.5f},
};

const float degrees = 45 / std::atan(1.0f);  // per radian

// Earth radius over the geostationary radius: the limit of visibility. The
// angles and the figures both use it, so that a satellite is either visible
// with a positive elevation or shown as invisible.
constexpr float radius_ratio = 0.15127f;
// Sum of the squares of the two radii and twice their product, km^2.
constexpr float radii_squares = 1818482048.0f;
constexpr float radii_product = 537843968.0f;

// Program-wide: the table index and the name shown keep their values from
// visit to visit, and each pass erases what the pass before it drew.
int16_t satellite_index = 0;
std::string satellite_name;
float prev_elevation = 0, prev_azimuth = 0, prev_declination = 0;
float elevation_marker_x = 0;
float azimuth_marker_x = 0, azimuth_marker_y = 0;

void show_help() {
  screen_mode(ScreenMode::text_80x25);
  color(14);
  locate(4, 1);
  print_line(N_("          ORIENTACAO DE ANTENA PARA SATELITE GEOESTACIONARIO"));
  print_line();
  print_line();
  print_line();
  color(7);
  for (const char* text : {N_("       setas para dir./esq. : escolha do parametro "),
                           N_("       setas para cima/baixo : alteram o parametro (ajuste fino)"),
                           N_("       Pup/Pdown : alteram o parametro (ajuste grosso)"), N_("       tecla ? : tela atual"),
                           N_("       Enter : executar                       Esc : Sair")}) {
    print_line(text);
    print_line();
  }
  locate(19, 1);
  print_line(N_("       Desvio magnetico = declinacao do norte magnetico."));
  locate(21, 1);
  print_line(N_("       Latitude : S = Sul, N = Norte"));
  locate(22, 1);
  print(N_("       Longitude e declinacao : O = Oeste, L = Leste"));
}

// A longitude, latitude or declination on row 5: its magnitude, then the
// letter of its side (none for 0).
void print_side(int col, float value, const char* pic, const char* positive, const char* negative) {
  locate(5, col);
  print(picture(pic, std::fabs(value)));
  print(value > 0 ? positive : value < 0 ? negative : "   ");
}

// The selected parameter moved by delta (the table index by whole entries).
void change_selected(PointingSite& s, float delta) {
  switch (param_index) {
    case 0: s.antenna_longitude = s.antenna_longitude + delta; break;
    case 1: s.antenna_latitude = s.antenna_latitude + delta; break;
    case 2: s.declination = s.declination + delta; break;
    case 3: s.satellite_longitude = s.satellite_longitude + delta; break;
    default: satellite_index = int16_t(satellite_index + int(delta)); break;
  }
}

}  // namespace

PointingAngles pointing_angles(const PointingSite& s) {
  PointingAngles a{};
  const float lat = s.antenna_latitude / degrees;
  const float dl = (s.antenna_longitude - s.satellite_longitude) / degrees;
  a.cg = std::cos(dl) * std::cos(lat);
  a.visible = a.cg > radius_ratio;
  if (lat == 0 && dl == 0) {
    a.elevation = 90;  // straight overhead
    a.azimuth = 0;
  } else if (!a.visible) {
    a.elevation = -1;
    a.azimuth = -1;
    return a;
  } else {
    // The root is 0 when the antenna is under the satellite to single
    // precision (cg = 1) without being exactly there: the satellite is then
    // overhead as well.
    const float root = std::sqrt(1 - a.cg * a.cg);
    a.elevation = root > 0 ? std::atan((a.cg - radius_ratio) / root) * degrees : 90;
  }
  if (lat == 0) {
    if (dl > 0) a.azimuth = 90;
    if (dl < 0) a.azimuth = 270;
  } else {
    a.azimuth = std::atan(std::tan(-dl) / std::sin(lat)) * degrees;
  }
  // North of the equator the satellite lies to the south.
  if (lat > 0) a.azimuth = a.azimuth + 180;
  if (a.azimuth < 0) a.azimuth = a.azimuth + 360;
  // Overhead, every direction is as good as another.
  if (a.elevation == 90) a.azimuth = -1;

  if (lat == 0) {
    a.polarisation = -dl > 0 ? 90.0f : -dl < 0 ? -90.0f : 0.0f;
  } else {
    a.polarisation = std::atan(std::sin(-dl) / std::tan(lat)) * degrees;
  }
  a.distance = std::sqrt(radii_squares - radii_product * a.cg);
  return a;
}

void draw_pointing_screen() {
  screen_mode(ScreenMode::graphics_640x480);
  color(7);
  locate(2, 1);
  print_line(N_("      Coordenadas da antena          Desvio          Dados do satelite"));
  print_line(N_("     Longitude       Latitude       magnetico      Longitude        Nome"));
  color(15);
  locate(9, 21);
  print(N_("N"));
  locate(17, 5);
  print(N_("O"));
  locate(17, 37);
  // With the empty cell after it: a lone "L" is a key letter on other
  // screens, which keeps its letter in every language, while east does not.
  print(N_("L "));
  locate(25, 21);
  print(N_("S"));
  locate(10, 50);
  print(N_("Vert."));
  locate(21, 74);
  print(N_("Hor."));
  outline_boxes(pointing_boxes, 5, 3);
  param_index = 0;
}

void pointing_pass(PointingSite& s) {
  s.antenna_longitude = std::clamp(s.antenna_longitude, -180.0f, 180.0f);
  s.antenna_latitude = std::clamp(s.antenna_latitude, -90.0f, 90.0f);
  s.declination = std::clamp(s.declination, -45.0f, 45.0f);
  s.satellite_longitude = std::clamp(s.satellite_longitude, -180.0f, 180.0f);
  if (satellite_index > 12) satellite_index = 0;
  if (satellite_index < 0) satellite_index = 12;
  wrap_param_index(5);

  // The table's satellite: chosen by its index, or recognised by its longitude.
  const Satellite& entry = satellite_table[satellite_index];
  if (param_index == 4) {
    satellite_name = entry.name;
    s.satellite_longitude = entry.longitude;
  } else if (param_index == 3) {
    satellite_name = s.satellite_longitude == entry.longitude ? entry.name : "             ";
  }

  color(15);
  print_side(6, s.antenna_longitude, "###.#", N_("  O"), N_("  L"));
  print_side(22, s.antenna_latitude, "##.#", N_("  N"), N_("  S"));
  color(2);
  print_side(38, s.declination, "##.#", N_("  O"), N_("  L"));
  color(15);
  print_side(52, s.satellite_longitude, "###.#", N_("  O"), N_("  L"));
  locate(5, 66);
  print(satellite_name);
  outline_selection(pointing_boxes, 15);

  const PointingAngles a = pointing_angles(s);

  // The previous pass's lines go, the compass comes back over the gaps.
  const float e0 = prev_elevation / degrees, a0 = prev_azimuth / degrees, d0 = prev_declination / degrees;
  line(410, 327, 410 + 150 * std::cos(e0), 327 - 150 * std::sin(e0), 0);
  line(163, 262, 163 + 110 * std::sin(a0), 262 - 110 * std::cos(a0), 0);
  line(163, 262, 163 - 110 * std::sin(d0), 262 - 110 * std::cos(d0), 0);
  line(43, 262, 283, 262, 7);
  line(163, 142, 163, 382, 7);
  circle(163, 262, 110, 7);
  const float d = s.declination / degrees;
  line(163, 262, 163 - 110 * std::sin(d), 262 - 110 * std::cos(d), 2);
  circle(elevation_marker_x, 327, 2, 0);
  circle(azimuth_marker_x, azimuth_marker_y, 2, 0);
  line(390, 327, 570, 327, 7);
  line(410, 167, 410, 347, 7);
  arc(410, 327, 150, 7, 0, 1.57);

  const float az = a.azimuth / degrees, el = a.elevation / degrees;
  color(14);
  locate(27, 12);
  print(N_("Azimute :"));
  locate(27, 22);
  if (a.azimuth > -1) {
    print(picture("###.#", a.azimuth));
    print(N_(" graus"));
    line(163, 262, 163 + 110 * std::sin(az), 262 - 110 * std::cos(az), 14);
  } else {
    print(N_("Indefinido  "));
  }
  // The azimuth marker: the pointing direction projected on the ground,
  // nearer the centre the higher the satellite stands.
  const float q = 109 * std::cos(el);
  azimuth_marker_x = 163 + q * std::sin(az);
  azimuth_marker_y = 262 - q * std::cos(az);

  float magnetic = a.azimuth + s.declination;
  if (magnetic > 180) magnetic = magnetic - 360;
  color(10);
  locate(29, 4);
  print(N_("Azimute magnetico :"));
  print(picture("###.#", std::fabs(magnetic)));
  print(N_(" graus"));
  if (std::fabs(magnetic) == 180 || magnetic == 0) {
    print("      ");
  } else {
    print(magnetic < 0 ? N_(" Oeste") : N_(" Leste"));
  }

  color(14);
  locate(25, 52);
  print(N_("Elevação :"));
  color(11);
  locate(27, 49);
  print(N_("Polarização :       graus"));
  color(12);
  locate(29, 51);
  print(N_("Distancia :       km"));
  if (a.visible) {
    color(14);
    locate(25, 63);
    print(picture("##.#", a.elevation));
    print(N_(" graus  "));
    line(410, 327, 410 + 150 * std::cos(el), 327 - 150 * std::sin(el), 14);
    elevation_marker_x = 410 + 150 * std::cos(el);
    circle(elevation_marker_x, 327, 2, 14);
    circle(azimuth_marker_x, azimuth_marker_y, 2, 14);
    color(11);
    locate(27, 63);
    print(picture("+##.#", a.polarisation));
    satellite_distance = a.distance;
    color(12);
    locate(29, 63);
    print(picture("#####", a.distance));
  } else {
    color(13);
    locate(25, 63);
    print(N_("Invisivel !"));
    locate(27, 65);
    print("          ");
    locate(29, 65);
    print("           ");
  }

  color(15);
  prev_elevation = a.elevation;
  prev_azimuth = a.azimuth;
  prev_declination = s.declination;
}

void run_antenna_pointing() {
  PointingSite site = pointing_entry;
  for (;;) {
    show_help();
    if (!help_enter()) return;
    draw_pointing_screen();
    pointing_pass(site);
    for (bool help = false; !help;) {
      const float fine = param_index == 4 ? 1.0f : 0.5f;
      switch (param_key(inkey())) {
        case ParamKey::esc: return;
        case ParamKey::help: help = true; continue;
        case ParamKey::up: change_selected(site, fine); break;
        case ParamKey::down: change_selected(site, -fine); break;
        case ParamKey::page_up: change_selected(site, 10); break;
        case ParamKey::page_down: change_selected(site, -10); break;
        case ParamKey::left: param_index = int16_t(param_index - 1); break;
        case ParamKey::right: param_index = int16_t(param_index + 1); break;
        default: continue;  // Enter and every other key do nothing here
      }
      pointing_pass(site);
    }
  }
}
