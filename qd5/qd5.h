// SPDX-License-Identifier: GPL-3.0-or-later
// qd5 (QD-5): optical fibres: the simulations and the program-wide values they share.
#pragma once
#include "simcore/program.h"

const simcore::Program& qd5_program();

// Simulations, one per menu entry (each in its own source file).
void run_snell_law();
void run_guided_waves();
void run_numerical_aperture();
void run_fibre_modes();
void run_fibre_report();
