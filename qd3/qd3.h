// qd3 (QD-3): satellite links and radio propagation: the simulations and the program-wide values they share.
#pragma once
#include "simcore/program.h"

const simcore::Program& qd3_program();

// Simulations, one per menu entry (each in its own source file).
void run_orbit();
void run_cornu_spiral();
void run_standing_waves();
