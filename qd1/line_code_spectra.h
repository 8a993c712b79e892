// SPDX-License-Identifier: GPL-3.0-or-later
// Spectra of the NRZ, RZ, CMI and AMI line codes: the drawings of both
// parts, shared by the simulation, its tests and its benchmark.
#pragma once

namespace line_codes {

enum Code { nrz, rz, cmi, ami };

// Amplitude spectrum of a line code at the frequency variable u = (pi / 2)
// f / fclk: the first null of the NRZ spectrum, at the clock frequency, lies
// at u = pi / 2; 2 at u = 0 for NRZ, 1 for RZ.
float amplitude(Code code, float u);

// First part: the grid and the "0" and "fclk" labels for a span of `nulls`
// NRZ nulls, then one code's curve with its bar comb and its name.
void draw_four_spectra_grid(float nulls);
void draw_code_spectrum(Code code, float nulls);

// Second part: the NRZ spectrum alone, drawn from scratch.
struct NrzView {
  float nulls;       // span in NRZ nulls, 1 to 39
  float db_per_div;  // 1 to 10
  float log_scale;   // 1 logarithmic, -1 linear
};
void draw_nrz_view(const NrzView& view);

}  // namespace line_codes
