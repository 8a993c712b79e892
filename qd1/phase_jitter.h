// SPDX-License-Identifier: GPL-3.0-or-later
// Phase jitter on a sine: the state of the simulation and its frame, shared
// by run_phase_jitter, its tests and its benchmark.
#pragma once
#include <string>

namespace phase_jitter {

// Divisor of the random phase: the jitter is at most 0.5 / jitter_div
// radians either way; 0.312 to 10, or 500 for practically none.
extern float jitter_div;
extern float jitter;       // phase offset of the current frame, radians
extern float shift;        // marker offset in pixels, floor(-50 jitter)
extern float history[51];  // marker offsets of the last frames, 0 the newest

// The values on entry.
void reset();
// A new random phase offset for the frame (offsets below 0.001 radian count
// as none) and the marker's offset.
void new_jitter();
// The sine with the frame's phase, the zero-crossing marker and the history.
void draw_frame();
// The jitter keys: Up halves the divisor (from 500 it becomes 10), never
// below 0.312; Down doubles it (above 10 it becomes 500).
float divisor_after_key(float divisor, const std::string& key);
// The amplitude in degrees peak to peak and the labels.
void draw_texts();

}  // namespace phase_jitter
