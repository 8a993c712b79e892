// SPDX-License-Identifier: GPL-3.0-or-later
// Colour bars and grey scale.
//
// The eight colour bars of television, white, yellow, cyan, green, magenta,
// red, blue and black (the primaries switched on or off, in falling order
// of luminance), fill the upper half of the pattern. Under each bar the
// lower half shows what a monochrome receiver makes of it: the grey of the
// bar's luminance Y = 0.30 R + 0.59 G + 0.11 B, programmed on the DAC's
// scale of 0 to 63 as 63 Y, rounded.
//
// Bar k spans x = 12 + 37 k to 12 + 37 (k + 1): neighbouring bars share
// their border column, which the later bar covers, and the two rows share
// the line y = 100, which the lower row (drawn later) covers.
#include <cstdint>

#include "qd4.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/numeric.h"

using namespace simcore;

void run_colour_bars() {
  constexpr int bars_x = 12, bar_w = 37;
  constexpr int bars_top = 10, bars_mid = 100, bars_bottom = 190;

  struct Bar {
    int colour;   // attribute of the bar (standard colours of the mode)
    int r, g, b;  // primaries in the bar, 0 or 1
    int grey;     // attribute of the grey under it
  };
  // White and black need no grey of their own: their luminance is that of
  // colours 15 and 0.
  const Bar bars[8] = {
      {15, 1, 1, 1, 15}, {14, 1, 1, 0, 26}, {11, 0, 1, 1, 25}, {10, 0, 1, 0, 24},
      {13, 1, 0, 1, 23}, {12, 1, 0, 0, 22}, {9, 0, 0, 1, 21},  {0, 0, 0, 0, 0},
  };

  screen_mode(ScreenMode::graphics_320x200_256);
  clear_screen();

  // The grey frame, 9 pixels around the pattern.
  fill_box(bars_x - 9, bars_top - 9, bars_x + 8 * bar_w + 9, bars_bottom + 9, 7);

  for (int k = 0; k < 8; ++k) {
    fill_box(bars_x + bar_w * k, bars_top, bars_x + bar_w * (k + 1), bars_mid, bars[k].colour);
  }

  for (int k = 1; k <= 6; ++k) {
    const Bar& bar = bars[k];
    const float y_lum = 0.30f * float(bar.r) + 0.59f * float(bar.g) + 0.11f * float(bar.b);
    const long level = to_i16(63.0f * y_lum);
    set_palette(bar.grey, level + 256L * level + 65536L * level);
  }

  for (int k = 0; k < 8; ++k) {
    fill_box(bars_x + bar_w * k, bars_mid, bars_x + bar_w * (k + 1), bars_bottom, bars[k].grey);
  }

  wait_key();
}
