// SPDX-License-Identifier: GPL-3.0-or-later
// qd2 (QD-2): sampling and baseband transmission: the simulations and the program-wide values they share.
#pragma once
#include "simcore/program.h"

const simcore::Program& qd2_program();

// Simulations, one per menu entry (each in its own source file).
void run_shannon();
void run_ideal_lowpass();
void run_raised_cosine();
void run_eye_diagram();
void run_pam_reconstruction();
void run_aliasing();
void run_quantization();
