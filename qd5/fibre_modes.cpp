// SPDX-License-Identifier: GPL-3.0-or-later
// Propagation modes of a step-index fibre, drawn in longitudinal section.
//
// Mode m of a core of diameter dn travels at the angle beta to the axis with
// sin beta = m lambda / (2 dn). It is guided (a "real" mode) while its ray
// meets the core boundary beyond the critical angle, that is while
// cos beta > nc / nn. Outside the fibre the same ray leaves the entrance
// face into the air bent by Snell's law, sin(air) = nn sin beta.
//
// Screen geometry: entrance face at x = 220, axis at y = 240, cladding 160
// pixels either side of the axis, every fibre line running to x = 639; the
// core is drawn 4 pixels per micrometre of diameter (core_half_px = 2 dn).
#include "fibre_modes.h"

#include <cmath>
#include <string>

#include "qd5.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "step_index.h"

using namespace simcore;

namespace {

constexpr double lambda_step = double(0.1f);  // single precision, widened

constexpr double face_x = 220;  // entrance face
constexpr double axis_y = step_index::axis_y;
constexpr double end_x = step_index::end_x;

void show_help() {
  clear_screen();
  locate(4, 1);
  color(7);
  print_line("");
  print_line(N_("            MODOS DE PROPAGACAO EM FIBRA OPTICA "));
  for (int i = 0; i < 4; ++i) print_line("");
  print_line(N_("         setas cima/baixo : mudam o indice da casca nc."));
  print_line("");
  print_line(N_("         teclas + e - : ajuste fino de nc."));
  print_line("");
  print_line(N_("         setas dir./esq. : mudam o diametro do nucleo dn."));
  print_line("");
  print_line(N_("         PgUp/PgDn : mudam o comprimento de onda. "));
  print_line("");
  print_line(N_("         ? = ajuda.(tela atual)"));
  print_line("");
  print_line("");
}

// Sine of the propagation angle of mode m; the axial ray (m = 0) is given a
// tiny angle so that it still counts as a ray.
double mode_sine(double m, double lambda, double core_half_px) {
  double sin_b = m * lambda / core_half_px;
  if (!(sin_b > 0)) sin_b = 0.00001;
  return sin_b;
}

}  // namespace

void draw_fibre_modes(FibreModes& f) {
  clear_screen();
  color(7);

  if (f.lambda < 0.5) f.lambda = 0.5;
  if (f.lambda > 10) f.lambda = 10;
  if (f.core_half_px < 2) f.core_half_px = 2;
  if (f.core_half_px > 160 - 20) f.core_half_px = 160 - 20;
  f.nc = step_index::clamp_nc(f.nc);
  const double dn = f.core_half_px / 2;
  const double r = f.core_half_px;

  const step_index::Figures fig = step_index::figures(f.nc);
  const double sin_c = fig.sin_c;  // sine of the critical angle, from the normal
  double cos_c = std::sqrt(1 - sin_c * sin_c);
  if (!(cos_c > 0)) cos_c = 0.00001;

  // Mode numbers the geometry allows: m <= 2 dn / lambda - 1. The highest of
  // them whose ray is still totally reflected is the last real mode; the
  // reflection test holds from m = 0 upwards and then fails for good. When
  // no mode number fits, the previous count of real modes stands.
  const double limit = f.core_half_px / f.lambda - 1;
  double m = 0;
  while (m <= limit) {
    const double sin_b = mode_sine(m, f.lambda, f.core_half_px);
    const double cos_b = std::sqrt(1 - sin_b * sin_b);
    if (cos_b > sin_c) f.real_modes = m;
    m = m + 1;
  }
  const double geom_modes = m;

  // Rays of the real modes: from the centre of the entrance face to the core
  // boundary, then zig-zag between the boundaries to the end of the fibre,
  // and back in the air at the angle refraction gives them. The flattest
  // rays reach tens of thousands of pixels to the right; the drawing clips.
  for (double mode = 1; mode <= f.real_modes; mode = mode + 1) {
    const double sin_b = mode_sine(mode, f.lambda, f.core_half_px);
    const double cos_b = std::sqrt(1 - sin_b * sin_b);
    const double run = f.core_half_px * cos_b / sin_b;  // entrance to the first wall hit
    const double zigzag_period = 2 * run;
    line(face_x, axis_y, face_x + run, axis_y - r, 15);
    line(face_x, axis_y, face_x + run, axis_y + r, 15);
    double x = face_x + run;
    do {
      line(x, axis_y - r, x + zigzag_period, axis_y + r, 15);
      line(x, axis_y + r, x + zigzag_period, axis_y - r, 15);
      x = x + zigzag_period;
    } while (x < end_x);
    const double sin_air = 1.5 * sin_b;
    const double offset = step_index::air_offset(face_x, sin_air);
    line(face_x, axis_y, 0, axis_y - offset, 15);
    line(face_x, axis_y, 0, axis_y + offset, 15);
  }

  step_index::draw_axis();

  // Acceptance cone: the limit rays in the air.
  const double offset_c = step_index::air_offset(face_x, double(fig.na));
  line(face_x, axis_y, 0, axis_y - offset_c, 13);
  line(face_x, axis_y, 0, axis_y + offset_c, 13);

  locate(30, 45);
  color(14);
  print(N_(" dn = "));
  print(num(dn));
  print(N_("micrometros   "));
  locate(30, 8);
  print(N_(" lambda = "));
  print(picture("##.#", f.lambda));
  locate(28, 32);
  print(N_(" nc ="));
  print(picture("##.###", f.nc));
  locate(1, 32);
  color(10);
  print(N_(" Abertura numerica = "));
  print(picture("#.####", fig.na));
  locate(30, 32);
  print(N_(" nn ="));
  print(picture("##.###", step_index::nn));
  locate(28, 45);
  print(N_(" delta = "));
  print(picture("#.#####", fig.delta));
  locate(1, 8);
  print(num(f.real_modes));
  print(f.real_modes == 1 ? N_("modo real   ") : N_("modos reais"));
  locate(28, 8);
  print(num(geom_modes));
  print_line(N_("modos max. geom."));
  locate(3, 32);
  color(13);
  print(N_(" Angulo de aceitacao = "));
  print(picture("##.###", fig.acceptance));
  print(N_(" graus"));

  // Outline last, over the rays.
  step_index::draw_outline(face_x, r);
}

void run_fibre_modes() {
  screen_mode(ScreenMode::graphics_640x480);
  FibreModes fibre = fibre_modes_entry;
  bool help = true;
  for (;;) {
    if (help) {
      show_help();
      wait_key();  // any key leaves the help screen, and does nothing else
      help = false;
    }
    draw_fibre_modes(fibre);
    // Poll until a key that changes something; other keys are ignored.
    for (bool redraw = false; !redraw;) {
      const std::string key = inkey();
      redraw = true;
      if (key == keys::esc) {
        return;
      } else if (key == "?") {
        help = true;
      } else if (key == "+") {
        fibre.nc = fibre.nc + step_index::nc_fine_step;
      } else if (key == "-") {
        fibre.nc = fibre.nc - step_index::nc_fine_step;
      } else if (key == keys::up) {
        fibre.nc = fibre.nc + step_index::nc_step;
      } else if (key == keys::down) {
        fibre.nc = fibre.nc - step_index::nc_step;
      } else if (key == keys::left) {
        fibre.core_half_px = fibre.core_half_px - 2;
      } else if (key == keys::right) {
        fibre.core_half_px = fibre.core_half_px + 2;
      } else if (key == keys::page_up) {
        fibre.lambda = fibre.lambda + lambda_step;
      } else if (key == keys::page_down) {
        fibre.lambda = fibre.lambda - lambda_step;
      } else {
        redraw = false;
      }
    }
  }
}
