// SPDX-License-Identifier: GPL-3.0-or-later
// qd1 (QD-1): signals and modulation: the simulations and the program-wide values they share.
#pragma once
#include "simcore/program.h"

const simcore::Program& qd1_program();

// Simulations, one per menu entry (each in its own source file).
void run_fourier_synth();
void run_pulse_train();
void run_line_code_spectra();
void run_signal_noise_peak();
void run_group_delay();
void run_qam_principle();
void run_qam_noise();
void run_phase_jitter();
void run_odd_harmonics();
void run_prbs_generator();
