// SPDX-License-Identifier: GPL-3.0-or-later
// Fibre propagation modes: the values of one visit and the redraw of its
// screen, shared by the simulation, its tests and its benchmark.
#pragma once

struct FibreModes {
  double nc;            // refractive index of the cladding
  double core_half_px;  // half height of the drawn core in pixels; dn = core_half_px / 2 micrometres
  double lambda;        // wavelength, micrometres
  double real_modes;    // highest mode number that is totally reflected, as last counted
};

// The values a visit starts from: nc is the single-precision 1.33 widened to
// double; dn = 35 micrometres; lambda = 1.5 micrometres.
inline constexpr FibreModes fibre_modes_entry = {double(1.33f), 70.0, 1.5, 0.0};

// Clamps the parameters, counts the modes and draws the whole screen: the
// rays of the real modes, the fibre axis, the acceptance cone, the figures
// and the fibre outline. Keeps real_modes when no mode number fits.
void draw_fibre_modes(FibreModes& fibre);
