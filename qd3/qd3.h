// SPDX-License-Identifier: GPL-3.0-or-later
// qd3 (QD-3): satellite links and radio propagation: the simulations and the program-wide values they share.
#pragma once
#include <cstdint>

#include "simcore/program.h"

const simcore::Program& qd3_program();

// Simulations, one per menu entry (each in its own source file).
void run_orbit();
void run_antenna_pointing();
void run_knife_edge();
void run_parabolic_antenna();
void run_link_cn();
void run_cornu_spiral();
void run_standing_waves();

// The link simulations (antenna pointing, knife edge, parabolic antenna,
// link C/N) hand figures on to one another and share their selection. All
// start at 0 with the program; a reader that finds nothing above 0 takes its
// own starting value instead.
extern int16_t param_index;       // the parameter selected on their screens
extern int16_t outlined_index;    // the parameter whose box was outlined last
extern float satellite_distance;  // km, slant distance of the last visible satellite (antenna pointing)
extern float free_space_loss;     // dB, free-space attenuation of the last pass (knife edge)
extern float antenna_gain;        // dBi, gain of the last pass (parabolic antenna)
