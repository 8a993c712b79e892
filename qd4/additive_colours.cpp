// SPDX-License-Identifier: GPL-3.0-or-later
// Additive combination of the primaries R, G and B.
//
// Three discs of light, red on top, blue at the lower left and green at the
// lower right, overlap as on a screen lit by three projectors: where two
// meet the screen shows the secondary colour (red + blue magenta, red +
// green yellow, blue + green cyan), where all three meet it shows white.
//
// The centres form an equilateral triangle whose side equals the radius, so
// every circle passes through the other two centres: the region common to
// all three discs is the curved triangle with its corners on the centres.
//
// The regions are painted by flood fills bounded only by the fill colour
// itself, each over everything it meets: first the whole discs, then the
// three lenses, then the curved triangle, which is closed by three white
// arcs before it is filled. Last, the outlines are drawn again as arcs so
// that every stretch of border shows the colour of the region inside it.
#include <cmath>

#include "qd4.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"

using namespace simcore;

void run_additive_colours() {
  screen_mode(ScreenMode::graphics_640x480);

  const float pi = 4.0f * std::atan(1.0f);
  const float disc_radius = 155.0f;
  const float rise = disc_radius * std::sqrt(3.0f) / 4.0f;  // half the triangle's height
  const float red_x = 320.0f, red_y = 240.0f - rise;
  const float blue_x = 320.0f - disc_radius / 2.0f, blue_y = 240.0f + rise;
  const float green_x = 320.0f + disc_radius / 2.0f, green_y = 240.0f + rise;

  // The primaries, each disc filled whole.
  circle(red_x, red_y, disc_radius, 12);
  flood_fill(red_x, red_y - 2.0f, 12);
  circle(blue_x, blue_y, disc_radius, 9);
  flood_fill(blue_x - 5.0f, blue_y, 9);
  circle(green_x, green_y, disc_radius, 10);
  flood_fill(green_x + 5.0f, green_y, 10);

  // The lenses where two discs overlap. Each seed lies inside both discs
  // of its pair; the fill covers the whole lens, the middle triangle too.
  circle(red_x, red_y, disc_radius, 13);
  circle(blue_x, blue_y, disc_radius, 13);
  flood_fill(blue_x, blue_y - 10.0f, 13);  // red + blue: magenta
  circle(red_x, red_y, disc_radius, 14);
  circle(green_x, green_y, disc_radius, 14);
  flood_fill(green_x, green_y - 10.0f, 14);  // red + green: yellow
  circle(blue_x, blue_y, disc_radius, 11);
  circle(green_x, green_y, disc_radius, 11);
  flood_fill(green_x - 10.0f, green_y, 11);  // blue + green: cyan

  // The curved triangle common to all three discs: each side is the arc of
  // one circle between the other two centres. The seed lies just below the
  // top corner, the centre of the red disc.
  arc(red_x, red_y, disc_radius, 15, 4.0f * pi / 3.0f, 5.0f * pi / 3.0f);
  arc(blue_x, blue_y, disc_radius, 15, 0.0f, pi / 3.0f);
  arc(green_x, green_y, disc_radius, 15, 2.0f * pi / 3.0f, pi);
  flood_fill(red_x, red_y + 2.0f, 15);

  // The outlines again: the outer edge of each disc in its primary, and the
  // borders of the lenses outside the triangle in the lens colours.
  arc(red_x, red_y, disc_radius, 12, 0.0f, pi);
  arc(blue_x, blue_y, disc_radius, 9, 2.0f * pi / 3.0f, 5.0f * pi / 3.0f);
  arc(green_x, green_y, disc_radius, 10, 4.0f * pi / 3.0f, pi / 3.0f);
  arc(blue_x, blue_y, disc_radius, 13, pi / 3.0f, 2.0f * pi / 3.0f);
  arc(green_x, green_y, disc_radius, 14, pi / 3.0f, 2.0f * pi / 3.0f);
  arc(red_x, red_y, disc_radius, 13, pi, 4.0f * pi / 3.0f);

  // The names of the primaries and of their mixtures.
  struct Label {
    int row, col, colour;
    const char* text;
  };
  const Label labels[] = {
      {2, 9, 12, N_("R vermelho")},      {4, 9, 10, N_("G verde   ")},        {6, 9, 9, N_("B azul")},
      {8, 63, 15, N_("R+G+B branco")},   {2, 63, 11, N_("G+B=-R cyan")},       {4, 63, 13, N_("R+B=-G magenta")},
      {6, 63, 14, N_("R+G=-B amarelo")},
  };
  for (const Label& l : labels) {
    locate(l.row, l.col);
    color(l.colour);
    print_line(l.text);
  }

  wait_key();
}
