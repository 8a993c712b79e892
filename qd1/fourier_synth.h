// SPDX-License-Identifier: GPL-3.0-or-later
// Fourier synthesizer: the state of the simulation and its single steps,
// visible to the tests and the benchmarks. The simulation itself is
// run_fourier_synth() (qd1.h).
//
// The state lives as long as the program: the term amplitudes, the scale
// and the overlay switches keep their values from one visit to the next.
#pragma once
#include <cstdint>
#include <string>

namespace fourier_synth {

extern int16_t amplitude[12];  // A0 (DC level, -100..100), A1..A11 (0..100)
extern int16_t phase[12];      // degrees; phase[0] is always 0
extern float sine_table[360];  // sine of each whole degree
extern float wave[360];        // the synthesized waveform, one sample per column
extern int16_t term;           // selected term, 0..11
extern int16_t periods;        // periods of the fundamental across the window, 1..5
extern float scale_peak;       // amplitude at the top of the waveform window
extern float view_3d;          // 1 = three-dimensional view
extern int16_t show_all_terms;      // every term drawn over the sum
extern int16_t show_selected_term;  // the selected term drawn over the sum
extern float random_running;   // 1 = a new random signal on every idle pass
extern int16_t random_once;    // set for the one random signal Enter asks for
extern std::string title;      // caption of the current signal

void fill_sine_table();
// Clamps or wraps what the keys may have pushed out of range.
void validate();
// One picture of the normal view: term table, waveform, spectrum. Erases
// only its own areas.
void draw_normal_view();
// One picture of the time x frequency x amplitude perspective (clears).
void draw_3d_view();
// A random DC level, amplitudes and phases, reseeded from the clock.
void random_signal();
// Loads the ready-made signal of an example key ("1".."9", letters in either
// case); false if the key is not one of them.
bool load_example(const std::string& key);

}  // namespace fourier_synth
