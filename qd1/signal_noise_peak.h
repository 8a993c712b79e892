// SPDX-License-Identifier: GPL-3.0-or-later
// Signal and noise of equal peaks: the fixed picture and one noise pass,
// shared by the simulation, its tests and its benchmark.
#pragma once
#include <optional>

namespace signal_noise_peak {

// Texts, peak lines, the sine and its RMS line.
void draw_static_part();

// Ratio in dB of the sine's RMS value (106 for a peak of 150) to the
// noise's; none for a noise RMS of zero, which has no finite ratio.
std::optional<float> ratio_db(float noise_rms);

// One pass: a new noise strip by strip, its RMS value and line, the ratio.
// rms_line_y is the y of the previous pass's RMS line (200 before the
// first); the pass moves it. Returns the noise's RMS value.
float noise_pass(float& rms_line_y);

}  // namespace signal_noise_peak
