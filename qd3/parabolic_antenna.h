// SPDX-License-Identifier: GPL-3.0-or-later
// Parabolic reflector antenna: the dish's figures and the pass of the
// screen, shared by the simulation, its tests and its benchmark.
#pragma once

struct Dish {
  float efficiency;  // aperture efficiency, %
  float frequency;   // GHz
  float diameter;    // D, cm
  float fd_x1000;    // F/D x 1000
};

inline constexpr Dish dish_entry = {65, 1, 100, 400};

struct DishFigures {
  float fd;            // F/D
  float gain;          // dBi
  float beam_width;    // half-power beam width, degrees
  float focal;         // focal distance F, cm
  float depth;         // cm
  float illumination;  // angle the dish fills, seen from the focus, degrees
  int half_aperture;   // N, the drawn half-aperture, pixels
  float rim_height;    // y_N, the rim's height above the vertex, pixels
};

DishFigures dish_figures(const Dish& dish);

// The fixed part of the screen: titles and boxes; the frequency is selected.
void draw_dish_screen();

// One pass: limits, parameters, figures and the dish's section; hands the
// gain on in antenna_gain.
void dish_pass(Dish& dish);
