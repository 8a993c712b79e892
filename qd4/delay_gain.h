// SPDX-License-Identifier: GPL-3.0-or-later
// Chrominance/luminance delay and gain: the values of one visit and the two
// drawing steps of its screen, shared by the simulation, its tests and its
// benchmark.
#pragma once
#include <array>
#include <cstdint>

// One sample per pixel column and per 20 ns.
inline constexpr int delay_gain_samples = 218;

struct DelayGain {
  int16_t delay_steps;  // chrominance delay in 20 ns steps, -25 to 25
  float gain;           // chrominance gain relative to the luminance, 0.1 to 1.45
  int16_t pulse_peak;   // height of the luminance pulse in pixels
  std::array<float, delay_gain_samples> lum, chroma;
};

// Clears the screen, resets delay and gain, computes the pulse and draws the
// frame of the three panels and the luminance pulse (drawn once).
void start_delay_gain(DelayGain& p);

// Clamps delay and gain, redraws the chrominance and sum panels column by
// column over themselves, and prints the figures and the scales.
void draw_delay_gain(DelayGain& p);
