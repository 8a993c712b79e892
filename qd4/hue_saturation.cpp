// SPDX-License-Identifier: GPL-3.0-or-later
// Examples of hues and saturations.
//
// Every mixture of six levels of red, green and blue (9, 19, ..., 59 on the
// DAC's scale of 0 to 63) is one small sample, shown in three panels that
// arrange the same 216 samples differently. In each panel one primary sets
// the background level (fundo) of a block and the other two vary across and
// down inside it: over a constant amount of the third primary, mixing two
// primaries changes the hue, and the amount of the third sets how far the
// colour is washed out towards grey (its saturation).
//
// One palette entry per sample, 1 to 216 in loop order. The labels are
// printed in entry 216 before the loop, so they take the colour of the last
// sample, the brightest grey, when that entry is programmed.
#include <cstdint>

#include "qd4.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

// Step of a level 9, 19, ..., 59: level / 10 - 1, rounded (0 to 5).
int16_t step_index(int16_t level) { return to_i16(float(level) / 10.0f - 1.0f); }

// A sample: 9 pixels wide and 8 high; the samples of a block are 8 pixels
// apart, so neighbours share a column, which the later one covers.
void sample(int x, int y, int attr) { fill_box(x, y, x + 8, y + 7, attr); }

}  // namespace

void run_hue_saturation() {
  screen_mode(ScreenMode::graphics_320x200_256);
  clear_screen();
  int16_t attr = 0;

  color(216);
  locate(1, 12);
  print_line(N_("  R + B  fundo G"));
  locate(9, 12);
  print_line(N_("  B + G  fundo R"));
  locate(17, 12);
  print_line(N_("  G + R  fundo B"));

  for (int16_t r = 9; r <= 59; r += 10) {
    const int16_t ir = step_index(r);
    for (int16_t g = 9; g <= 59; g += 10) {
      const int16_t ig = step_index(g);
      for (int16_t b = 9; b <= 59; b += 10) {
        const int16_t ib = step_index(b);
        ++attr;
        set_palette(attr, long(r) + 256L * long(g) + 65536L * long(b));
        // Blocks are 54 pixels apart; the panels start at y = 10, 74, 138.
        sample(8 * ir + 54 * ig, 8 * ib + 10, attr);   // blocks by green: red across, blue down
        sample(54 * ir + 8 * ib, 8 * ig + 74, attr);   // blocks by red: blue across, green down
        sample(54 * ib + 8 * ig, 8 * ir + 138, attr);  // blocks by blue: green across, red down
      }
    }
  }

  wait_key();
}
