// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-QAM symbol tables of qd1, shared by the QAM principle animation and
// the noisy constellation. Filled once at program start (qd1's start-up
// work, fill_qam_tables) from constant lists; element 0 of each symbol
// table is not used.
//
// Level 1, 2, 3, 4 of a component stands for the Gray pair "00", "01",
// "11", "10" and for the coordinate +3, +1, -1, -3 (Q, level 1 at the top)
// or -3, -1, +1, +3 (I, level 1 at the left); the bits of a symbol are its
// Q pair followed by its I pair. Symbols 17 to 20 repeat symbols 1 to 4, so
// that four consecutive symbols can always be read without wrapping.
#pragma once
#include <cstdint>
#include <string>

namespace qam {

inline constexpr int symbols = 20;

extern int16_t q_level[symbols + 1];          // 1 to 4
extern int16_t i_level[symbols + 1];          // 1 to 4
extern std::string symbol_bits[symbols + 1];  // four characters, Q pair then I pair
extern int16_t ring[symbols + 1];             // 1, 2, 3: magnitude sqrt 2, sqrt 10, sqrt 18
extern int16_t phase_index[symbols + 1];      // 1 to 12: carrier phase 30 p - 15 degrees

// Radius in pixels of each ring, 24 pixels per unit of the constellation.
extern float ring_amplitude[4];
// One carrier cycle of 25 samples per symbol: sample o of symbol r is at
// 25 (r - 1) + o.
extern float carrier_table[25 * symbols];

// Reads the constant lists into the tables and computes the carrier samples.
void fill_qam_tables();

}  // namespace qam
