// SPDX-License-Identifier: GPL-3.0-or-later
// Square wave from odd harmonics: the running sum and one step, shared by
// run_odd_harmonics, its tests and its benchmark.
#pragma once
#include <cstdint>

namespace odd_harmonics {

extern float partial_sum[641];  // the sum so far, one value per pixel column
extern int16_t pi_int;          // 4 arctan(1) as an integer: 3
extern int16_t harmonic;        // number n of the harmonic added next: 1, 3, 5, ...
// The last harmonic that can be added: 3 n must stay a 16-bit integer.
inline constexpr int16_t last_harmonic = 10921;

// The values on entry.
void reset();
// Adds harmonic n to the sum and draws the sum; then the next odd harmonic
// is due.
void add_harmonic();
// Waits for the key of the next step: false for Esc. Past the last
// harmonic every other key only beeps.
bool wait_next_step();

}  // namespace odd_harmonics
