// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite orbit in its plane: the user sets the eccentricity and the
// perigee height; the ellipse is drawn to scale around the Earth, which sits
// at one focus, and the satellite runs along it in n equal time steps per
// revolution, its position found from Kepler's equation at every step.
#include "orbit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr float earth_radius_km = 6378;
constexpr double earth_mu = 398601;  // G.Mt, km^3/s^2
const float pi = 4 * std::atan(1.0f);
const float two_pi = 2 * pi;
const float sqrt2 = std::sqrt(2.0f);
constexpr float centre_line = 245;  // y of the ellipse's major axis
constexpr float x_centre = 320;     // column of the ellipse's centre

// Each keyboard poll of the animation stands for a fixed pause, so that
// orbit_delay keeps its meaning on any machine: a revolution takes about
// 1000 x orbit_delay polls whatever n is, 20 s at the entry values. (The
// console shows the picture at most once a frame however short the pauses.)
constexpr double poll_pause = 0.002;

// A typed number, held in single precision. A figure beyond the single range
// is kept at the largest single value: an infinite apogee would turn the
// eccentricity into 0/0.
float typed_single() {
  const double v = input_number({}, {.question = true, .stay = true});
  return single(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

void print_speed(int row, const char* label, float v) {
  locate(row, 2);
  print(label);
  print(picture("#####", v));
  print(N_(" km/h"));
}

}  // namespace

OrbitFigures orbit_figures(float ecc, float h_perigee, float intervals) {
  OrbitFigures f;
  const float e = ecc;
  f.rp = h_perigee + earth_radius_km;
  f.a = f.rp / (1 - e);
  f.c = f.a * e;
  f.b = std::sqrt(f.a * f.a - f.c * f.c);
  f.ra = f.a * e + f.a;
  f.ha = f.ra - earth_radius_km;
  f.p = f.a - f.a * e * e;
  f.k = std::sqrt((1 - e) / (1 + e));
  f.s = std::max(2 * f.a / 620, 2 * f.b / 450);
  // Kepler's third law. The cube of a reaches 1e20 km^3 and more; it and the
  // quotient are kept in extended precision before the period is rounded to
  // single precision.
  const long double cube = static_cast<long double>(f.a) * f.a * f.a;
  f.period = single(two_pi * std::sqrt(cube / static_cast<long double>(earth_mu)));
  const float m = std::floor(f.period / 60);
  f.hours = std::floor(m / 60);
  f.minutes = m - 60 * f.hours;
  f.seconds = single(round_even(f.period - 3600 * f.hours - 60 * f.minutes));
  f.step_hours = f.period / (3600 * intervals);
  f.xf = f.c / f.s + x_centre;
  f.earth_radius = earth_radius_km / f.s;
  return f;
}

float true_anomaly(float mean_anomaly, float ecc, float k) {
  if (ecc == 0) return mean_anomaly;
  float E = mean_anomaly;
  for (int i = 0; i < 6; ++i) E = E - (E - ecc * std::sin(E) - mean_anomaly) / (1 - ecc * std::cos(E));
  // tan(E/2) changes sign at the apogee: the branch of atan is set by E.
  if (E == pi) return pi;
  float nu = 2 * std::atan(std::tan(E / 2) / k);
  if (E >= pi) nu = nu + two_pi;
  return nu;
}

void draw_orbit_help() {
  clear_screen();
  color(14);
  locate(1, 42);
  print(N_("  No plano da ORBITA do satelite."));
  const struct {
    int row, colour;
    const char* text;
  } legend[] = {
      {4, 10, N_("  a : semi-eixo maior.")},
      {5, 12, N_("  b : semi-eixo menor.")},
      {6, 13, N_("  c = e.a : distancia centro a foco.")},
      {7, 15, N_("  e = c/a : excentricidade.")},
      {8, 11, N_("  rp : raio do perigeu.")},
      {9, 14, N_("  ra : raio do apogeu.")},
      {10, 9, N_("  D : diametro da terra: 12756 km.")},
      {11, 7, N_("  hp : altura do perigeu.")},
      {12, 7, N_("  ha : altura do apogeu.")},
      {13, 7, N_("  f , f' : focos da elipse.")},
      {15, 7, N_("  r = a.(1-e^2)/(1+e.cos w)")},
      {17, 7, N_("  Periodo = 2.PI.(a^3/G.Mt)^1/2")},
  };
  for (const auto& l : legend) {
    color(l.colour);
    locate(l.row, 42);
    print_line(l.text);
  }

  // The Earth at the right-hand focus, the ellipse and its construction lines.
  circle(260, 130, 20, 9);
  circle(260, 130, 19, 9);
  circle(200, 130, 100, 14, 0.85);
  constexpr uint16_t dotted = 0x1111;
  line(80, 130, 320, 130, 2, dotted);
  line(140, 80, 140, 180, 2, dotted);
  line(260, 80, 260, 260, 2, dotted);
  line(200, 40, 200, 220, 2, dotted);
  line(100, 10, 100, 260, 2, dotted);
  line(300, 10, 300, 260, 2, dotted);
  line(280, 10, 280, 140, 2, dotted);
  line(240, 10, 240, 140, 2, dotted);
  line(260, 130, 200, 130, 13);
  line(200, 130, 200, 214, 12);
  line(260, 130, 200, 214, 10);
  line(100, 20, 300, 20, 7);
  for (const auto& [x, y] : {std::pair{100, 20}, {240, 20}, {280, 20}, {300, 20}, {100, 244}, {260, 244}, {300, 244}})
    circle(x, y, 1, 15);

  // Labels of the figures, in the colours of their lines.
  color(7);
  locate(1, 22);
  print_line(N_("ha             hp"));
  color(9);
  locate(1, 33);
  print(N_("D"));
  color(13);
  locate(8, 29);
  print(N_("c"));
  color(12);
  locate(11, 24);
  print(N_("b"));
  color(10);
  locate(12, 30);
  print(N_("a"));
  locate(9, 20);
  print(N_("a"));
  line(100, 130, 200, 130, 10);
  color(7);
  locate(6, 27);
  print(N_("r"));
  locate(8, 18);
  print(N_("f'"));
  locate(8, 33);
  print_line(N_("f"));
  line(100, 244, 260, 244, 14);
  line(260, 244, 300, 244, 11);
  color(14);
  locate(15, 22);
  print(N_("ra"));
  color(11);
  locate(15, 35);
  print(N_("rp"));
  circle(140, 130, 1, 14);
  circle(260, 130, 1, 14);
  // The satellite on its radius vector, and the true anomaly w.
  line(260, 130, 151, 55, 7);
  circle(151, 55, 2, 15);
  flood_fill(151, 55, 15);
  arc(260, 130, 31, 7, 0, 2.5);
  color(7);
  locate(6, 34);
  print(N_("w"));

  color(7);
  locate(19, 1);
  print_line(N_("    Variaveis de entrada :"));
  print_line();
  print_line(N_("    - setas para cima/baixo : alteram a excentricidade (0<= e <1)"));
  print_line(N_("    - setas para dir./esq. : alteram a altura (km) do perigeu hp."));
  print_line(N_("    - teclas +/- : quantidade de intervalos de tempo dt iguais por orbita."));
  print_line(N_("    - teclas Pup/Pdn : velocidade de execucao do programa."));
  print_line(N_("    - tecla G : orbita geossincrona circular GEO. - tecla L : orbita da Lua."));
  print(N_("    - teclas 1 a 5 : orbitas tipicas."));
  // Too long for the rest of its row: it starts the next one.
  print_line(N_("    - teclas E e P : entrada de valores para excentricidade e hp."));
  print_line(N_("    - tecla A : entrada de valor para ha, mantendo hp e recalculo de e."));
  print(N_("    - tecla ? : tela atual.          Esc : sair.         Enter : executar..."));
}

OrbitTrack draw_orbit_screen(const OrbitFigures& f, float ecc, float h_perigee, float intervals,
                             const std::string& orbit_name) {
  clear_screen();
  color(14);
  locate(1, 39);
  print(orbit_name);

  // The Earth, to the scale of the orbit, at the focus.
  circle(f.xf, centre_line, f.earth_radius, 1);
  flood_fill(f.xf, centre_line, 1, 1);
  circle(f.xf, centre_line, f.earth_radius, 7);

  color(14);
  locate(1, 2);
  print(N_("Excentricidade = "));
  print(picture("#.###", ecc));
  locate(1, 57);
  print(N_("h perigeu ="));
  print(num(floor_int(h_perigee)));
  print(N_("km"));
  locate(29, 60);
  print(N_("intervalos ="));
  print(num(intervals));
  color(10);
  locate(30, 2);
  print(N_("Periodo ="));
  print(num(f.hours));
  print(N_("h"));
  print(num(f.minutes));
  print(N_("mn"));
  print(num(f.seconds));
  print(N_("s"));
  locate(2, 57);
  print(N_("h apogeu  ="));
  print(num(floor_int(f.ha)));
  print(N_("km"));
  locate(30, 60);
  print(N_("dt ="));
  print(num(f.period / intervals));
  print(N_("s   "));
  locate(29, 2);
  print(N_("a ="));
  print(num(floor_int(f.a)));
  print(N_("km"));

  OrbitTrack t;
  t.x_prev = f.rp;
  t.y_prev = 0;
  t.px_prev = f.rp / f.s;
  t.py_prev = 0;
  return t;
}

void orbit_step(int j, float ecc, float intervals, const OrbitFigures& f, OrbitTrack& t) {
  const float mean_anomaly = float(j) * two_pi / intervals;
  const float nu = true_anomaly(mean_anomaly, ecc, f.k);
  const float r = f.p / (ecc * std::cos(nu) + 1);
  const float x = r * std::cos(nu), y = r * std::sin(nu);

  // Average speed over the step: the chord over the step time.
  const float dx = x - t.x_prev, dy = y - t.y_prev;
  const float v = std::sqrt(dx * dx + dy * dy) / f.step_hours;
  if (v > t.v_max) t.v_max = v;
  if (v < t.v_min) t.v_min = v;
  if (ecc == 0) {
    // On a circle every step has the same speed: rounding alone separates them.
    const float mean = (t.v_max + t.v_min) / 2;
    t.v_max = mean;
    t.v_min = mean;
  }
  color(10);
  print_speed(2, N_("Velocidade= "), v);
  if (float(j) == intervals / 2) print_speed(4, N_("Va = "), t.v_min);
  if (j == 1) print_speed(3, N_("Vp = "), t.v_max);

  t.x_prev = x;
  t.y_prev = y;
  const float px = x / f.s, py = y / f.s;
  // The old position joins the red trail, the satellite moves on in white.
  pset(f.xf + t.px_prev, centre_line - t.py_prev, 4);
  circle(f.xf + t.px_prev, centre_line - t.py_prev, 1, 4);
  circle(f.xf + px, centre_line - py, 1, 15);
  pset(f.xf + px, centre_line - py, 15);
  t.px_prev = px;
  t.py_prev = py;
}

void run_orbit() {
  screen_mode(ScreenMode::graphics_640x480);
  float ecc = 0.5f;
  float h_perigee = 1000;
  float h_perigee_max = 100000;
  float intervals = 1000;
  float orbit_delay = 10;
  std::string orbit_name;

  bool show_help = true;
  for (;;) {
    if (show_help) {
      draw_orbit_help();
      for (;;) {
        const std::string key = inkey();
        if (key == keys::esc) return;
        if (key == keys::enter) break;
        if (key == "e" || key == "E") {
          color(15);
          locate(21, 67);
          ecc = typed_single();
        } else if (key == "p" || key == "P") {
          locate(22, 67);
          h_perigee = typed_single();
        }
      }
    }

    // Recompute: the limits, the figures, the screen.
    if (ecc > 0.97f) ecc = 0.95f;
    if (ecc < 0.001f) ecc = 0;
    if (intervals > 2000) intervals = 2000;
    if (intervals < 100) intervals = 100;
    if (h_perigee > h_perigee_max) h_perigee = h_perigee_max;
    if (h_perigee < 10) h_perigee = 10;
    const OrbitFigures fig = orbit_figures(ecc, h_perigee, intervals);
    OrbitTrack track = draw_orbit_screen(fig, ecc, h_perigee, intervals, orbit_name);

    // Animation, one revolution after the other, until a key changes the
    // model (recompute) or asks for the help screen.
    enum class Next { animate, recompute, help } next = Next::animate;
    while (next == Next::animate) {
      const int steps = to_i32(intervals);
      for (int j = 1; j <= steps && next == Next::animate; ++j) {
        orbit_step(j, ecc, intervals, fig, track);
        const int polls = std::max(1, floor_int(1000 * orbit_delay / intervals));
        for (int poll = 0; poll < polls && next == Next::animate; ++poll) {
          pause_seconds(poll_pause);
          const std::string key = inkey();
          if (key.empty()) continue;

          orbit_name = "   ";
          h_perigee_max = 100000;
          if (key == "e" || key == "E") {
            color(15);
            locate(1, 18);
            print(N_("       0<= e <.97"));
            locate(1, 18);
            ecc = typed_single();
            next = Next::recompute;
            continue;
          }
          if (key == "p" || key == "P") {
            color(15);
            locate(1, 69);
            print(N_("        km"));
            locate(1, 69);
            h_perigee = typed_single();
            next = Next::recompute;
            continue;
          }
          if (key == "a" || key == "A") {
            // A new apogee height keeps the perigee: the eccentricity follows
            // from the two radii. An apogee below the perigee is refused.
            for (;;) {
              color(15);
              locate(2, 69);
              print(N_("        km"));
              locate(2, 69);
              // Esc gives the question up and keeps the orbit; an empty
              // entry is 0, below the perigee like any other low height.
              const std::optional<double> typed = input_number_or_esc({}, {.question = true, .stay = true});
              if (!typed) break;
              const float h_apogee = single(std::clamp(*typed, -double(FLT_MAX), double(FLT_MAX)));
              if (h_apogee < h_perigee) {
                beep();
                continue;
              }
              const float ra = h_apogee + earth_radius_km;
              ecc = (ra - fig.rp) / (ra + fig.rp);
              break;
            }
            next = Next::recompute;
            continue;
          }
          if (key == "+") {
            intervals = 2 * intervals;
            next = Next::recompute;
            continue;
          }
          if (key == "-") {
            intervals = intervals / 2;
            next = Next::recompute;
            continue;
          }

          // From here on only the key's last character counts: an extended
          // key by its scan character, so that "H", "P", "K", "M", "I", "Q"
          // and "G" typed as letters act like Up, Down, Left, Right, Page
          // Up, Page Down and Home.
          next = Next::recompute;
          switch (key.back()) {
            case 'H':  // Up
              ecc = ecc + 0.1f;
              break;
            case 'P':  // Down
              ecc = ecc - 0.1f;
              break;
            case 'I':  // Page Up: faster
              orbit_delay = orbit_delay / 2;
              if (orbit_delay < 2) {
                orbit_delay = 2;
                beep();
              }
              next = Next::animate;
              break;
            case 'Q':  // Page Down: slower
              orbit_delay = orbit_delay * 2;
              if (orbit_delay > 1024) {
                orbit_delay = 1024;
                beep();
              }
              next = Next::animate;
              break;
            case 'M':  // Right
              h_perigee = h_perigee * sqrt2;
              break;
            case 'K':  // Left
              h_perigee = h_perigee / sqrt2;
              break;
            case 'G':  // also Home
            case 'g':
              h_perigee = 35786;
              ecc = 0;
              orbit_name = N_("GEO");
              break;
            case 'L':
            case 'l':
              h_perigee = 355715;
              ecc = 0.055f;
              h_perigee_max = 400000;
              orbit_name = N_("LUA");
              break;
            case '1':
              ecc = 0;
              h_perigee = 350;
              orbit_name = N_("MIR");
              break;
            case '2':
              ecc = 0.001f;
              h_perigee = 595;
              orbit_name = N_("HUBBLE");
              break;
            case '3':
              ecc = 0;
              h_perigee = 780;
              orbit_name = N_("IRIDIUM");
              break;
            case '4':
              ecc = 0;
              h_perigee = 20200;
              orbit_name = N_("GPS");
              break;
            case '5':
              ecc = 0.748f;
              h_perigee = 312;
              orbit_name = N_("MOLNIYA");
              break;
            case '?':
              next = Next::help;
              break;
            case 27:  // Esc
              return;
            default:
              next = Next::animate;
              break;
          }
        }
      }
    }
    show_help = next == Next::help;
  }
}
