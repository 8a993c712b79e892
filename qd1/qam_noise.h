// SPDX-License-Identifier: GPL-3.0-or-later
// The noisy QAM constellation: its geometry, the state of the simulation
// and its drawing steps, shared by run_qam_noise, its tests and its
// benchmark. The symbols are those of qd1's tables (qam_tables.h), 1 to 16.
#pragma once
#include <cstdint>
#include <string>

namespace qam_noise {

// I level L at x = x0 + L dx, Q level L at y = y0 + L dy (90, 190, 290, 390).
inline constexpr float x0 = -10, y0 = -10, dx = 100, dy = 100;
inline constexpr float cx = x0 + 2.5f * dx, cy = y0 + 2.5f * dy;  // 240, 240
inline constexpr float peak = 2.1f * dy;  // the signal reference of the S/N

extern int16_t noise_radius;  // largest displacement of a received point, pixels
extern int16_t delay_factor;  // 2 to 8000; larger is slower
// The five previous received points, 1 the newest (element 0 unused).
extern float trail_x[6], trail_y[6];

// The values on entry.
void reset();
// S/N in dB for a noise radius: the peak over the radius, 8.68 dB a neper,
// plus 10.
float signal_to_noise(int16_t radius);
// The S/N, the key help, the grid and the decision boundaries.
void draw_cycle_start();
// Ideal point of symbol n, in whole pixels.
int16_t ideal_x(int n);
int16_t ideal_y(int n);
// Symbol n received: a random noise vector in the disc of the noise radius,
// the new point in white and the trail fading behind it.
void receive_symbol(int n);
// The circle that bounds the cloud of symbol n.
void draw_noise_circle(int n);
// The keys that change the model (Up, Down, Left, Right) for symbol n; the
// noise keys clear the screen. Up stops, with a beep, at the last radius
// whose S/N still fits its "##.#" field.
void apply_key(const std::string& key, int n);

}  // namespace qam_noise
