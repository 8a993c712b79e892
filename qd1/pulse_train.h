// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangular pulse train: the values of one visit and the redraw of its
// screen, shared by the simulation, its tests and its benchmark.
#pragma once
#include <string>

struct PulseTrain {
  float inv_t;          // 1/t, the first null of the envelope, Hz (500 to 50 000)
  float line_step;      // spacing of the spectral lines, pixels; 1/T = 10 line_step Hz (1 to 100)
  float line_step_inc;  // step of line_step for Left and Right: 1 or 10
  float inv_t_inc;      // step of inv_t for Up and Down: 100, 500 or 5000 (set by the redraw)
};

// The values a visit starts from: t = 0.5 ms, T = 2 ms.
inline constexpr PulseTrain pulse_train_entry = {2000, 50, 10, 100};

// The whole picture: line spectrum under its |sin x / x| envelope, the pulse
// train, the printed durations; then picks the step of inv_t for the next
// Up or Down.
void draw_pulse_train(PulseTrain& p);

// One key of the simulation (anything but Esc), with the limits.
void pulse_train_key(PulseTrain& p, const std::string& key);
