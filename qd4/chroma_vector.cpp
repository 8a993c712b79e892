// SPDX-License-Identifier: GPL-3.0-or-later
// Phase and colour of the chrominance vector.
//
// The colour-difference plane of a colour television signal: B-Y across,
// R-Y up. Every mixture of the primaries on a coarse grid (each of R, G, B
// at 10, 8, ..., 0, where 10 is full level) is drawn as a disc in its own
// colour at the tip of its chrominance vector. The direction of a disc from
// the centre is the hue (phase) and its distance the saturation (amplitude);
// every grey has no chrominance and lands on the centre.
//
// One palette entry per disc: a disc is drawn in entry 1 to 216 in loop
// order. Entries 1 and 7 are also the colours of the labels and the axes,
// so these take the colours of the first and the seventh disc once those
// entries are reprogrammed.
#include <cstdint>

#include "qd4.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

void run_chroma_vector() {
  screen_mode(ScreenMode::graphics_320x200_256);
  clear_screen();

  // Axes: B-Y across with its arrow head on the right, R-Y up with its
  // arrow head on top.
  line(20, 100, 300, 100, 7);
  line(300, 100, 294, 102, 7);
  line(300, 100, 294, 98, 7);
  line(160, 1, 160, 199, 7);
  line(160, 1, 158, 6, 7);
  line(160, 2, 162, 6, 7);

  // Axis names, and the letters beside the discs of the pure primaries.
  color(1);
  locate(1, 22);
  print(N_("R-Y"));
  locate(12, 37);
  print(N_("B-Y"));
  locate(2, 16);
  print(N_("R"));
  locate(15, 35);
  print(N_("B"));
  locate(23, 12);
  print(N_("G"));

  constexpr int16_t scale = 11;              // pixels per unit of colour difference
  constexpr int16_t full_level_radius = 9;  // any primary at full level
  int16_t attr = 0;
  for (int16_t r = 10; r >= 0; r -= 2) {
    for (int16_t g = 10; g >= 0; g -= 2) {
      for (int16_t b = 10; b >= 0; b -= 2) {
        // A brighter mixture gets a larger disc; any mixture with a primary
        // at full level gets the largest.
        int16_t radius = to_i16(float(r + g + b) / 3.0f);
        if (r == 10 || g == 10 || b == 10) radius = full_level_radius;

        // The DAC levels run 0 to 63: level 10 is 60.
        ++attr;
        set_palette(attr, long(6 * r) + 256L * long(6 * g) + 65536L * long(6 * b));

        const float y_lum = 0.30f * float(r) + 0.59f * float(g) + 0.11f * float(b);
        const float u = float(scale) * (float(b) - y_lum);
        const float v = float(scale) * (float(r) - y_lum);
        const float x_centre = 160.0f + u;
        const float y_centre = 100.0f - v;

        // Later discs cover earlier ones: the loop order decides what stays
        // visible where discs overlap.
        circle(x_centre, y_centre, radius, attr);
        flood_fill(x_centre, y_centre, attr, attr);
      }
    }
  }

  wait_key();
}
