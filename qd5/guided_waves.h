// SPDX-License-Identifier: GPL-3.0-or-later
// Guided waves, wave aspect: the values of one visit and the redraw of the
// screen, shared by the simulation, its tests and its benchmark.
#pragma once

struct GuidedWaves {
  double lambda;   // wavelength, micrometres
  double d;        // core diameter, micrometres
  double m;        // mode number
  double h_scale;  // horizontal scale, pixels per micrometre: 70 (10 times the vertical one) or 7
};

// The values a visit starts from.
inline constexpr GuidedWaves guided_waves_entry = {1.0, 50.0, 1.0, 70.0};

// Clamps the values and draws the whole screen: the wave fronts of mode m,
// the direction of propagation and the figures, or the message that the
// mode cannot exist.
void draw_guided_waves(GuidedWaves& waves);
