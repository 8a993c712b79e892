// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling without an anti-aliasing filter: the restored frequency and the
// drawing of the two screens, shared by the simulation, its tests and its
// benchmark. The simulation itself is run_aliasing() (qd2.h).
#pragma once

namespace aliasing {

// Frequency in Hz that an ideal reconstruction filter with cut-off fa/2
// restores from a sine of freq Hz sampled at fa = 16 per second, -8 to 8;
// a negative value is a sine of inverted phase.
float restored_frequency(float freq);

inline constexpr int axis_y = 195;  // time axis of the first screen

// y of the restored signal and of the input signal at column x of the
// first screen.
float restored_y(int x, float alias_freq);
float input_y(int x, float freq);

// First screen for a signal of freq_tenths / 10 Hz: the sampled sine, the
// sample instants, the restored sine and the line spectrum of both. Does
// not clear the screen.
void draw_signal_screen(float freq_tenths);

// Second screen: spectra and waveforms of a signal of odd harmonics whose
// highest frequency lies below, at or above fn (fmax_case 1, 2 or 3), with
// the first sampling instant sample_offset pixels (0 to 21) after the time
// origin. Does not clear the screen.
void draw_diagram_screen(float fmax_case, float sample_offset);

}  // namespace aliasing
