// SPDX-License-Identifier: GPL-3.0-or-later
// Standing waves and VSWR: the model values of the line, its reset and one
// frame of the animation, shared by run_standing_waves, its tests and its
// benchmark. The values are program-wide, as the simulation keeps the waves
// of the last frame and the sine table between visits.
#pragma once
#include <cstdint>

namespace standing {

// Fills the table of 60 sin(i degrees) and sets the entry values: an open
// line (Vr/Vi = +1, resistive load), one wavelength, 2 degrees a frame.
void enter();

// Starts a new period: the envelope is forgotten and the screen is cleared
// down to the load and the legend.
void reset();

// One frame without the keys: the incident, reflected and resultant waves
// moved on by the wave speed, the envelope once a whole period has passed,
// the level marks, the load and the standing-wave ratio.
void draw_frame();

// The parameters, in the units of the keys.
extern int16_t refl_coeff;  // Vr/Vi in hundredths, -100 ... 100
extern int16_t load_phase;  // degrees: -45, 0, 45
extern int16_t cycles;      // wavelengths on the line: 1 or 2
extern int16_t wave_speed;  // degrees of phase per frame, 1 ... 32

}  // namespace standing
