// SPDX-License-Identifier: GPL-3.0-or-later
// Numerical aperture: the values of one visit and the redraw of the screen,
// shared by the simulation, its tests and its benchmark.
#pragma once

struct NumericalAperture {
  double nc;  // cladding index
  // The limit ray of the last drawing (its first two wall hits, the run to
  // the first one and its height in the air at x = 0), traced again in dark
  // blue by the next drawing.
  double prev_x1, prev_x2, prev_run, prev_offset;
};

// The values a visit starts from: nc is the single-precision 1.33 widened to
// double; the first trace is a mere line on the entrance face.
inline constexpr NumericalAperture numerical_aperture_entry = {double(1.33f), 250, 250, 0, 0};

// Clamps nc, traces the last limit ray in dark blue, draws the new one in
// white with the figures and the fibre outline. The screen is not cleared.
void draw_numerical_aperture(NumericalAperture& aperture);
