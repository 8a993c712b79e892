// SPDX-License-Identifier: GPL-3.0-or-later
// QAM principle: the constellation's geometry, the state of the symbol
// animation and its drawing steps, and the test-tone to QAM ratio screen,
// shared by run_qam_principle, its tests and its benchmark. The symbol
// tables are qd1's (qam_tables.h).
#pragma once
#include <cstdint>
#include <string>

namespace qam_principle {

// The 4 x 4 grid: I level L at x = x0 + L dx, Q level L at y = y0 + L dy.
inline constexpr float x0 = 197, dx = 43, y0 = 15, dy = 47;
inline constexpr float cx = x0 + 2.5f * dx, cy = y0 + 2.5f * dy;  // 304.5, 132.5

inline constexpr int sub_steps = 50;  // one pixel of slide each, 50 per symbol

extern float delay_factor;  // 1 to 8000; larger is slower
extern int16_t sym;         // the step, 16 down to 1
// y of the Q levels and x of the I levels of symbols sym to sym + 4, kept
// from one step to the next to erase the previous picture.
extern float q[5], p[5];

// The grid, the titles, the level pairs and the key help.
void draw_static_screen();
// The first step's previous point is the centre of the grid.
void start_symbols();
// Steps 1 to 7 of a symbol: erase the previous staircases, vector and point;
// the new staircases, point and vector; the carrier window; the bit patterns.
void draw_symbol(int16_t step);
// Sub-step i (1 to 50) of the slide: both staircases' edges move one pixel.
void slide_edges(int i);
void draw_axes();
// After the slide: the last edges, which left the staircases' windows.
void clean_up();
// The speed keys: Up halves the delay factor (below 2 it becomes 1), Down
// doubles it (above 8000 it becomes 8000). Other keys leave it.
float speed_after_key(float factor, const std::string& key);

// The ratio screen: the test tone, its RMS line and the fixed texts.
void draw_ratio_screen();
// One pass of the random QAM-like signal of the same peak: a new signal
// column by column, its RMS line and the ratio in dB. rms_line_y is the y of
// the previous pass's RMS line (200 before the first); the pass moves it.
// Returns the ratio.
float ratio_pass(float& rms_line_y);

}  // namespace qam_principle
