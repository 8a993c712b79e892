// SPDX-License-Identifier: GPL-3.0-or-later
// Eye diagram: the channel's pulse table, the filtered signal and one sweep
// of the screen, shared by the simulation, its tests and its benchmark.
#pragma once
#include <cstdint>

namespace eye {

inline constexpr int period = 78;        // table entries per symbol period
inline constexpr int table_size = 1256;  // sixteen symbol periods

// Fills the pulse table, entries 1 to 1256, with the raised-cosine impulse
// response for the roll-off factor and the bandwidth factor (below 1 the
// channel is too narrow and the pulses interfere). Entry 0 stays 0.
void compute_pulse(float roll_off, float isi_factor);
float pulse_at(int j);

// The filtered signal at a table position for a data word: the pulses of
// its sixteen bit places summed, each place followed by a noise draw when
// noise_amp > 0. The position is real (the enlarged view sits between
// entries) and is rounded, ties to even, after the bit's offset is added.
float filtered_value(int16_t word, float position, float noise_amp);

// One data pass without the keys: prints the word, then sweeps the normal
// view (enlarged = 0) or the enlarged one, erasing each column before it is
// drawn unless persistence is on (erase_mode = 0).
void draw_data_word(int16_t word, int16_t enlarged, float noise_amp, float erase_mode);

// The fixed texts and marks of a view, drawn after the screen is cleared.
void draw_fixed_screen(int16_t enlarged);

}  // namespace eye
