// SPDX-License-Identifier: GPL-3.0-or-later
// Numerical aperture of a step-index fibre, drawn in longitudinal section.
//
// The limit ray meets the core boundary exactly at the critical angle (from
// the normal, sin = nc / nn): it is the steepest ray that is still totally
// reflected. Refracted at the entrance face, it leaves into the air at the
// acceptance angle, arcsin NA with NA = sqrt(nn^2 - nc^2); every ray from
// within that cone is guided.
//
// Screen geometry: entrance face at x = 250, a core 70 pixels either side of
// the axis. The screen is not cleared between settings: the last limit ray
// is drawn again in dark blue, so the rays of earlier settings stay as a dim
// trace until the help screen clears the screen.
#include "numerical_aperture.h"

#include <cmath>
#include <string>

#include "qd5.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "step_index.h"

using namespace simcore;

namespace {

constexpr double face_x = 250;  // entrance face
constexpr double axis_y = step_index::axis_y;
constexpr double end_x = step_index::end_x;
constexpr double core_half = 70;
constexpr double core_top = axis_y - core_half, core_bottom = axis_y + core_half;

void show_help() {
  clear_screen();
  locate(8, 1);
  color(7);
  print_line("");
  print_line(N_("            ABERTURA NUMERICA DE FIBRA OPTICA "));
  for (int i = 0; i < 4; ++i) print_line("");
  print_line(N_("        setas cima/baixo : mudam o indice da casca nc."));
  print_line("");
  print_line(N_("        teclas + e - : ajuste fino de nc."));
  print_line("");
  print_line(N_("        ? = ajuda. (tela atual)"));
  print_line("");
  print_line("");
}

// The limit ray: from the centre of the entrance face to the first wall
// hits x1 (above and below the axis), across the core to the far wall and
// once more from the second hits x2 (where these are still on the screen),
// and back in the air to x = 0.
void draw_limit_ray(double x1, double x2, double run, double offset, bool in_air, int colour) {
  line(face_x, axis_y, x1, core_top, colour);
  line(face_x, axis_y, x1, core_bottom, colour);
  for (double x : {x1, x2}) {
    if (x < end_x) {
      line(x, core_top, x + 2 * run, core_bottom, colour);
      line(x, core_bottom, x + 2 * run, core_top, colour);
    }
  }
  if (in_air) {
    line(face_x, axis_y, 0, axis_y - offset, colour);
    line(face_x, axis_y, 0, axis_y + offset, colour);
  }
}

}  // namespace

void draw_numerical_aperture(NumericalAperture& a) {
  color(7);
  a.nc = step_index::clamp_nc(a.nc);
  const step_index::Figures fig = step_index::figures(a.nc);
  double cos_c = std::sqrt(1 - fig.sin_c * fig.sin_c);
  if (!(cos_c > 0)) cos_c = 0.0001;
  const double run = core_half * fig.sin_c / cos_c;  // entrance to the first wall hit
  const double x1 = face_x + run;
  const double x2 = x1 + 2 * run;
  const double offset = step_index::air_offset(face_x, double(fig.na));

  draw_limit_ray(a.prev_x1, a.prev_x2, a.prev_run, a.prev_offset, a.prev_offset > 1, 1);
  step_index::draw_axis();
  draw_limit_ray(x1, x2, run, offset, true, 15);
  a.prev_x2 = x2;
  a.prev_x1 = x1;
  a.prev_run = run;
  a.prev_offset = offset;

  color(10);
  locate(1, 32);
  print(N_(" Abertura numerica = "));
  print(picture("#.####", fig.na));
  locate(3, 32);
  print(N_(" Angulo de aceitacao = "));
  print(picture("##.###", fig.acceptance));
  print(N_(" graus"));
  locate(28, 32);
  print(N_(" nc ="));
  print(picture("##.###", a.nc));
  locate(30, 32);
  print(N_(" nn ="));
  print(picture("##.###", step_index::nn));
  locate(29, 45);
  print(N_(" delta = "));
  print(picture("#.#####", fig.delta));
  locate(9, 33);
  print_line(N_(" nc"));  // in the upper cladding
  locate(13, 33);
  print_line(N_(" nn"));  // in the core

  step_index::draw_outline(face_x, core_half);
}

void run_numerical_aperture() {
  screen_mode(ScreenMode::graphics_640x480);
  NumericalAperture aperture = numerical_aperture_entry;
  bool help = true;
  for (;;) {
    if (help) {
      show_help();
      wait_key();  // any key leaves the help screen, and does nothing else
      clear_screen();
      help = false;
    }
    draw_numerical_aperture(aperture);
    // Poll until a key that changes something; other keys are ignored.
    for (bool redraw = false; !redraw;) {
      const std::string key = inkey();
      redraw = true;
      if (key == keys::esc) {
        return;
      } else if (key == "?") {
        help = true;
      } else if (key == "+") {
        aperture.nc = aperture.nc + step_index::nc_fine_step;
      } else if (key == "-") {
        aperture.nc = aperture.nc - step_index::nc_fine_step;
      } else if (key == keys::up) {
        aperture.nc = aperture.nc + step_index::nc_step;
      } else if (key == keys::down) {
        aperture.nc = aperture.nc - step_index::nc_step;
      } else {
        redraw = false;
      }
    }
  }
}
