// SPDX-License-Identifier: GPL-3.0-or-later
// Group delay: the channel's parameters and the redraw of both traces,
// shared by the simulation, its tests and its benchmark.
#pragma once
#include <cstdint>
#include <string>

struct GroupDelay {
  float lag;             // smoothing coefficient of the channel per pixel, 0.005 to 1
  float burst_len;       // burst duration in pixels, one carrier period to 320
  float carrier_period;  // pixels, 20 to 80
};

inline constexpr GroupDelay group_delay_entry = {0.03125f, 160, 40};

// Column where the output envelope reaches half its final value: ln 2 / lag
// past the start of the delayed gate (0.68 standing for ln 2).
int16_t delay_mark(float lag);

// Input burst, output with its envelope, the dotted reference lines and the
// group-delay arrow, column by column.
void draw_group_delay(const GroupDelay& g);

// One key of the simulation (anything but Esc), with the limits.
void group_delay_key(GroupDelay& g, const std::string& key);
