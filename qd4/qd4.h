// SPDX-License-Identifier: GPL-3.0-or-later
// qd4 (QD-4): colour television and cable TV: the simulations and the program-wide values they share.
#pragma once
#include "simcore/program.h"

const simcore::Program& qd4_program();

// Simulations, one per menu entry (each in its own source file).
void run_additive_colours();
void run_hue_saturation();
void run_chroma_vector();
void run_colour_bars();
void run_delay_gain();
void run_cso_ctb();
