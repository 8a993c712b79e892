// SPDX-License-Identifier: GPL-3.0-or-later
// Ideal low-pass filter and a rectangular pulse: the values of one visit,
// the step response and the redraw, shared by the simulation, its tests and
// its benchmark.
#pragma once

namespace ideal_lowpass {

// Pixels per unit of the argument of sin(x)/x: 5, 10, 20 or 40, that is a
// bandwidth B = 20000 / time_scale Hz of 4000, 2000, 1000 or 500 Hz.
extern float time_scale;
// Half the pulse duration T in pixels, 1 to 200 (T = 0.0157 x half_width ms).
extern float half_width;
// Vertical magnification of the output, 1, 2 or 4: set by the redraw.
extern float out_gain;

// The step response of a step at the pulse's left edge, one entry a column,
// in pixels (about -100 far left of the edge, +100 far right of it).
extern float step_resp[641];

// Fills step_resp for the current half_width and time_scale.
void compute_step_response();

// Clamps the parameters and draws the picture area and the figures: grid,
// input pulse, the 2 x 1/2B marker, axes, the output with its automatic
// gain, the header and the marker's label.
void redraw();

}  // namespace ideal_lowpass
