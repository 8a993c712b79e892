// SPDX-License-Identifier: GPL-3.0-or-later
// Linear quantization: the key steps of the amplitude and the drawing,
// shared by the simulation, its tests and its benchmark. The simulation
// itself is run_quantization() (qd2.h).
#pragma once
#include <cstdint>

namespace quantization {

// The amplitude keys: 3 per cent up or down, to the nearest pixel (ties to
// even). Small amplitudes stop changing on the way down: 17 / 1.03 rounds
// back to 17.
int16_t raised_peak(int16_t signal_peak);
int16_t lowered_peak(int16_t signal_peak);

// Number of levels drawn above the zero level: 300 / quant_step, rounded.
int16_t level_count(int16_t quant_step);

// Clears the screen and draws the levels, the texts, the axes, and the
// signal, quantized signal and error traces for a half-sine of signal_peak
// pixels and a step of quant_step pixels.
void draw(int16_t signal_peak, int16_t quant_step);

}  // namespace quantization
