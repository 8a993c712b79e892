// SPDX-License-Identifier: GPL-3.0-or-later
// PAM reconstruction: the values of the simulation and its two drawing
// steps, shared by the simulation, its tests and its benchmark. The
// simulation itself is run_pam_reconstruction() (qd2.h).
#pragma once

namespace pam {

extern float level[10];        // [1] to [9]: heights of the samples, -10 to 10
extern float selected;         // the sample the up and down arrows change, 1 to 9
extern float fa_shift;         // shortening of the sampling interval: -0.3, 0 or 0.3
// 1 = the nine individual responses are drawn too. Program-wide: 0 at
// program start, kept from one visit to the next.
extern float show_individual;

// Response of sample k (1 to 9) at screen column x: its sin(a)/a through
// the reconstruction filter, scaled by its level.
float response(int k, int x);
// Screen column of the bar of sample k for the current fa_shift.
int bar_column(int k);
// Nine new random levels, each from -8 to 7 (8 only when the draw is 0).
void random_levels();

// Clears the screen and draws everything: texts, responses, their sum,
// the sample bars, then the status line and the selection marks.
void draw_full();
// The status line and the selection marks only (after Left and Right).
void draw_selection();

}  // namespace pam
