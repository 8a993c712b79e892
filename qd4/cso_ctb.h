// SPDX-License-Identifier: GPL-3.0-or-later
// CSO and CTB beats in a cable television channel plan: the values of one
// visit, the count of the beats and the redraw of the screen, shared by the
// simulation, its tests and its benchmark.
//
// Frequencies are held as whole numbers of 12.5 kHz steps. Every carrier of
// the plan is such a multiple (the offset carriers sit 12.5 kHz above the
// 6 MHz raster), so are all their sums and differences, and the spectrum
// has one pixel per step: beats are counted and placed exactly, with no
// rounding of real frequencies at the window edges.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int32_t steps_per_mhz = 80;  // 12.5 kHz steps, one pixel each

// A frequency in MHz as a whole number of 12.5 kHz steps.
constexpr int32_t mhz_steps(double mhz) { return int32_t(mhz * steps_per_mhz + 0.5); }

struct CsoCtb {
  // Video carrier of each channel 0 to 99, in 12.5 kHz steps. Entry 1 is the
  // band of 48 to 54 MHz below channel 2, entry 0 the gap of 72 to 76 MHz
  // between channels 4 and 5: both may be inspected, neither is a carrier.
  std::array<int32_t, 100> carrier;
  float selected_channel;   // channel whose window is analysed
  int16_t highest_channel;  // the active carriers are channels 2 to highest_channel
  bool no_offset;           // the plan without its 12.5 kHz offsets

  // The last analysis: products strictly inside the 6 MHz window, in all
  // and per pixel column of the spectrum.
  int32_t cso_count, ctb_count;
  std::array<int32_t, 641> cso_at, ctb_at;
};

// The standard plan, with its offsets or (no_offset) without them.
void build_channel_plan(CsoCtb& p, bool no_offset);

// Wraps the channel numbers, counts the second- and third-order products of
// the active carriers that fall in the window of the selected channel, and
// draws the whole screen from a cleared one.
void draw_cso_ctb(CsoCtb& p);
