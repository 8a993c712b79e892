// SPDX-License-Identifier: GPL-3.0-or-later
// Snell-Descartes refraction law at the plane boundary between two media.
//
// A ray in the lower medium (index nn = 1.5) meets the boundary at the angle
// alfa to the normal and goes on into the upper medium (index nc) at the
// angle beta, with nn sin(alfa) = nc sin(beta). When nc < nn, beyond the
// critical angle, sin(alfa) > nc / nn, no refracted ray exists: the ray is
// totally reflected back into the lower medium at beta = alfa.
//
// Screen geometry: the point of incidence at (320, 240), the boundary the
// line y = 240, the normal the line x = 320; rays 300 pixels long, angle arcs
// of radius 60. The screen is not cleared between settings: the last rays
// and arcs are drawn again in black instead, so the values of that drawing
// are kept (for the whole run of the program).
#include "snell_law.h"

#include <cmath>
#include <string>

#include "qd5.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"

using namespace simcore;

SnellRays snell_previous = {};

namespace {

constexpr float nn = 1.5f;  // index of the lower medium, fixed

// Steps: single-precision constants, so repeated steps gather small errors
// that the two printed decimals hide.
constexpr float alfa_fine_step = 0.1f;
constexpr float nc_step = 0.02f;

constexpr float cx = 320, cy = 240;  // point of incidence
constexpr float ray_length = 300;
constexpr float arc_radius = 60;

void show_help() {
  clear_screen();
  locate(4, 1);
  color(7);
  print_line("");
  print_line(N_("               LEI DE SNELL-DESCARTES "));
  for (int i = 0; i < 4; ++i) print_line("");
  print_line(N_("       setas cima/baixo : mudam o angulo alfa."));
  print_line("");
  print_line(N_("       + / - : ajuste fino de alfa."));
  print_line("");
  print_line(N_("       setas dir./esq. : mudam o indice nc."));
  print_line("");
  print_line(N_("       ? = ajuda. (tela atual)"));
  print_line("");
  print_line("");
}

}  // namespace

void draw_snell_law(SnellLaw& s) {
  const float pi = 4 * std::atan(1.0f);
  color(7);
  if (s.alfa <= 0) s.alfa = 0.0001f;
  if (s.alfa >= 89) s.alfa = 89;
  if (s.nc <= 1) s.nc = 1;

  SnellRays ray;
  ray.sin_a = std::sin(s.alfa * pi / 180);
  ray.cos_a = std::cos(s.alfa * pi / 180);
  ray.sin_b = ray.sin_a * nn / s.nc;
  ray.sign = 1;
  if (ray.sin_a > s.nc / nn) {  // beyond the critical angle: total reflection
    ray.sin_b = ray.sin_a;
    ray.sign = -1;
  }
  // Just below the critical angle, rounding may leave sin_b a hair above 1:
  // the ray then grazes the boundary, with the same tiny cosine as at 90
  // degrees, rather than taking the square root of a negative number.
  const float cos_b_squared = 1 - ray.sin_b * ray.sin_b;
  ray.cos_b = cos_b_squared > 0 ? std::sqrt(cos_b_squared) : 0;
  if (ray.cos_b <= 0) ray.cos_b = 0.0001f;
  const float beta = std::atan(ray.sin_b / ray.cos_b) * 180 / pi;

  // Erase the last drawing: its two rays and the circle its arcs lay on.
  const SnellRays& p = snell_previous;
  line(cx, cy, cx - ray_length * p.sin_a, cy + ray_length * p.cos_a, 0);
  line(cx, cy, cx + ray_length * p.sin_b, cy - p.sign * ray_length * p.cos_b, 0);
  circle(cx, cy, arc_radius, 0);

  // The boundary and the dotted normal.
  line(0, 240, 639, 240, 7);
  for (int y = 1; y <= 479; y += 6) pset(320, y, 7);

  // The incident ray comes from the lower left; the second ray leaves to the
  // upper right when refracted, to the lower right when reflected.
  line(cx, cy, cx - ray_length * ray.sin_a, cy + ray_length * ray.cos_a, 15);
  line(cx, cy, cx + ray_length * ray.sin_b, cy - ray.sign * ray_length * ray.cos_b, 15);

  // The angles to the normal (arc angles counter-clockwise from +x, y up):
  // alfa between the downward normal and the incident ray, beta between the
  // upward normal and the refracted ray or the downward normal and the
  // reflected one.
  arc(cx, cy, arc_radius, 13, 3 * pi / 2 - s.alfa * pi / 180, 3 * pi / 2);
  if (ray.sign == 1) {
    arc(cx, cy, arc_radius, 10, pi / 2 - beta * pi / 180, pi / 2);
  } else {
    arc(cx, cy, arc_radius, 14, 3 * pi / 2, 3 * pi / 2 + beta * pi / 180);
  }

  snell_previous = ray;

  locate(2, 10);
  color(7);
  print_line(N_(" LEI DE SNELL-DESCARTES"));
  locate(14, 1);
  color(15);
  print(N_(" nc = "));
  print(picture("##.##", s.nc));
  locate(17, 1);
  print(N_(" nn = "));
  print(picture("##.##", nn));
  // Each case blanks the beta of the other, which stands on another row.
  if (ray.sign == 1) {
    color(10);
    locate(2, 44);
    print(N_(" beta = "));
    print(picture("##.##", beta));
    locate(4, 14);
    print(N_("    Refração    "));
    locate(6, 8);
    print_line(N_(" nn.sen(alfa) = nc.sen(beta) "));
    locate(29, 44);
    print_blanks(33);
  } else {
    color(14);
    locate(29, 44);
    print(N_(" beta = "));
    print(picture("##.##", beta));
    locate(4, 14);
    print(N_(" Reflexão  Total"));
    locate(6, 8);
    print_line(N_("         beta = alfa         "));
    locate(2, 44);
    print_blanks(33);
  }
  if (s.nc > 1.49f && s.nc < 1.51f) {  // the ray goes straight on
    locate(4, 14);
    print_blanks(18);
    locate(6, 8);
    color(7);
    print_line(N_(" (nc = nn  meios identicos)   "));
  }
  locate(29, 24);
  color(13);
  print(N_(" alfa = "));
  print(picture("##.##", s.alfa));
}

void run_snell_law() {
  screen_mode(ScreenMode::graphics_640x480);
  SnellLaw snell = snell_law_entry;
  bool help = true;
  for (;;) {
    if (help) {
      show_help();
      wait_key();  // any key leaves the help screen, and does nothing else
      clear_screen();
      help = false;
    }
    draw_snell_law(snell);
    // Poll until a key that changes something; other keys are ignored.
    for (bool redraw = false; !redraw;) {
      const std::string key = inkey();
      redraw = true;
      if (key == keys::esc) {
        return;
      } else if (key == "?") {
        help = true;
      } else if (key == keys::up) {
        snell.alfa = snell.alfa + 1;
      } else if (key == keys::down) {
        snell.alfa = snell.alfa - 1;
      } else if (key == "+") {
        snell.alfa = snell.alfa + alfa_fine_step;
      } else if (key == "-") {
        snell.alfa = snell.alfa - alfa_fine_step;
      } else if (key == keys::right) {
        snell.nc = snell.nc + nc_step;
      } else if (key == keys::left) {
        snell.nc = snell.nc - nc_step;
      } else {
        redraw = false;
      }
    }
  }
}
