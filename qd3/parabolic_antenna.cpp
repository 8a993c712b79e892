// SPDX-License-Identifier: GPL-3.0-or-later
// Parabolic reflector antenna.
//
// A dish of diameter D and aperture efficiency eta has the gain
// G = eta (pi D / lambda)^2; with f in GHz and D in cm that is
// 10 log eta + 20.4 + 20 log(f D / 100) dBi (20.4 = 20 log(pi / 0.3)). Its
// half-power beam width is about 70 lambda / D degrees, 2100 / (D f). The
// focal distance F = (F/D) D fixes the depth of the dish, D^2 / (16 F), and
// the angle the feed must illuminate from the focus, 4 atan(D / (4 F)).
//
// The section is drawn with the focal distance always 140 pixels: the
// parabola y = x^2 / 560 from the vertex at (320, 420), the focus at
// (320, 280), and the aperture as wide as F/D makes it.
#include "parabolic_antenna.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "parameter_boxes.h"
#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr float vertex_x = 320, vertex_y = 420;
constexpr float focus_y = 280;

float log10_single(float x) { return std::log(x) / std::log(10.0f); }

float& selected(Dish& d) {
  switch (param_index) {
    case 0: return d.efficiency;
    case 1: return d.frequency;
    case 2: return d.diameter;
    default: return d.fd_x1000;
  }
}

}  // namespace

DishFigures dish_figures(const Dish& d) {
  DishFigures f{};
  f.fd = d.fd_x1000 / 1000;
  f.gain = 10 * log10_single(d.efficiency / 100) + 20.4f + 20 * log10_single(d.frequency * d.diameter / 100);
  f.beam_width = 2100 / (d.diameter * d.frequency);
  f.focal = f.fd * d.diameter;
  f.depth = d.diameter / (16 * f.focal) * d.diameter;
  f.illumination = std::atan(d.diameter / (4 * f.focal)) * 229.184f;
  // Half the aperture of a parabola of focal distance 140 pixels (in single
  // precision: 140 / 0.8 is 175 there, 174.99... in double).
  f.half_aperture = floor_int(140 / (2 * f.fd));
  const float n = float(f.half_aperture);
  f.rim_height = n * n / 560;
  return f;
}

void draw_dish_screen() {
  color(7);
  locate(1, 5);
  print_line(N_("Eficiencia     Frequencia      Diametro D         F/D         novo valor"));
  locate(6, 5);
  print(N_("  Ganho        Larg. feixe    Dist. focal F   profundidade"));
  color(3);
  print(N_("    Ang. ilumin.  "));
  color(15);
  outline_boxes(parameter_boxes, 5, 3);
  outline_boxes(result_boxes, 5, 13);
  param_index = 1;
}

void dish_pass(Dish& d) {
  d.efficiency = std::clamp(d.efficiency, 1.0f, 100.0f);
  d.frequency = std::clamp(d.frequency, 0.3f, 900.0f);
  d.diameter = std::clamp(d.diameter, 20.0f, 50000.0f);
  d.fd_x1000 = std::clamp(d.fd_x1000, 250.0f, 600.0f);
  wrap_param_index(4);
  outline_selection(parameter_boxes, 11);

  const DishFigures f = dish_figures(d);
  locate(3, 7);
  print(picture("###", d.efficiency));
  print(" %");
  locate(3, 19);
  print(picture("####.#", d.frequency));
  print(N_(" GHz"));
  locate(3, 37);
  print(picture("#####", d.diameter));
  print(N_(" cm"));
  locate(3, 54);
  print(picture("#.###", f.fd));

  antenna_gain = f.gain;
  locate(8, 5);
  print(picture("###.#", f.gain));
  print(N_(" dBi"));
  locate(8, 19);
  print(picture("###.###", f.beam_width));
  print(N_(" graus"));
  locate(8, 36);
  print(picture("#####.#", f.focal));
  print(N_(" cm"));
  locate(8, 52);
  print(picture("#####.#", f.depth));
  print(N_(" cm"));
  locate(8, 67);
  print(picture("###.#", f.illumination));
  print(N_(" graus"));

  for (int k = 0; k <= 200; ++k) line(1, vertex_y - k, 639, vertex_y - k, 0);
  line(10, 420, 630, 420, 8);

  // The dish: the parabola point by point, closed by the aperture line and
  // filled; the depth's dimension lines on the right.
  const int n = f.half_aperture;
  for (int x = 0; x <= n; ++x) {
    const float y = float(x) * float(x) / 560;
    pset(vertex_x + x, vertex_y - y, 2);
    pset(vertex_x - x, vertex_y - y, 2);
  }
  const float rim_y = vertex_y - f.rim_height;
  line(vertex_x - n, rim_y, vertex_x + n, rim_y, 2);
  line(327 + n, rim_y, 630, rim_y, 8);
  line(620, rim_y, 620, 420, 8);
  flood_fill(320, 419, 2, 2);

  // Dimension lines of the diameter and of the focal distance.
  line(vertex_x - n, 413 - f.rim_height, vertex_x - n, 220, 8);
  line(vertex_x + n, 413 - f.rim_height, vertex_x + n, 220, 8);
  line(vertex_x - n, 230, vertex_x + n, 230, 8);
  line(313, 280, 10, 280, 8);
  line(20, 280, 20, 420, 8);

  // The feed at the focus and the edges of the cone it illuminates.
  line(vertex_x, focus_y, vertex_x - n, rim_y, 3);
  line(vertex_x, focus_y, vertex_x + n, rim_y, 3);
  circle(vertex_x, focus_y, 2, 14);

  color(7);
  locate(14, 37);
  print(N_("Diametro"));
  locate(22, 4);
  print_line(N_("Distancia"));
  locate(23, 4);
  print(N_("focal F"));
  locate(to_i32(27 - f.rim_height / 30), 69);
  print(N_("profundidade"));
  color(10);
  locate(29, 32);
  print(N_("Refletor Parabolico"));
  color(14);
  locate(17, 39);
  print(N_("Foco"));
  color(15);
}

void run_parabolic_antenna() {
  for (;;) {
    show_parameter_help(N_("                      ANTENA COM REFLETOR PARABOLICO"),
                        N_("                            Eficiencia, Frequencia, Diametro e F/D."));
    if (!help_enter()) return;
    // Every start, from the menu or after the help screen, is a fresh one.
    screen_mode(ScreenMode::graphics_640x480);
    Dish dish = dish_entry;
    draw_dish_screen();
    dish_pass(dish);
    for (bool help = false; !help;) {
      switch (param_key(inkey())) {
        case ParamKey::esc: return;
        case ParamKey::help: help = true; continue;
        case ParamKey::up: selected(dish) = selected(dish) + 1; break;
        case ParamKey::down: selected(dish) = selected(dish) - 1; break;
        case ParamKey::page_up: selected(dish) = selected(dish) + 10; break;
        case ParamKey::page_down: selected(dish) = selected(dish) - 10; break;
        case ParamKey::left: param_index = int16_t(param_index - 1); break;
        case ParamKey::right: param_index = int16_t(param_index + 1); break;
        case ParamKey::enter: enter_value(parameter_boxes, 4, 66, "          ", false, selected(dish)); break;
        default: continue;
      }
      dish_pass(dish);
    }
  }
}
