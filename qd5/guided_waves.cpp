// SPDX-License-Identifier: GPL-3.0-or-later
// Guided waves in a planar core, seen as two plane waves.
//
// A guided mode of a core of diameter d is the sum of two plane waves that
// bounce between the core boundaries at the angle beta to the axis. The mode
// exists where the waves add up in phase after a round trip across the core:
// sin(beta) = m lambda / (2 d), so only while m lambda < 2 d. The screen draws
// the wave fronts of both waves, positive fronts in light red and negative
// ones in light blue, and the direction of propagation in green.
//
// Screen geometry: the core centred on y = 240, 7 pixels per micrometre
// across; along the axis h_scale pixels per micrometre, 70 (the fronts
// spread 10 times, so that they can be told apart) or 7 (true scale).
#include "guided_waves.h"

#include <cmath>
#include <string>

#include "qd5.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

// The step of lambda, and the value a lambda of 0 or less becomes: the
// single-precision 0.1 widened to double.
constexpr double lambda_step = double(0.1f);

constexpr const char* title = N_("                   FIBRAS OPTICAS  :  ASPECTO ONDULATORIO");

void show_help() {
  clear_screen();
  color(7);
  locate(1, 1);
  print_line(title);
  for (int i = 0; i < 3; ++i) print_line("");
  print_line(N_("   linhas vermelhas e azuis : frentes de onda + e -."));
  print_line("");
  print_line(N_("   linha verde : direcao de propagacao. (normal as frentes)"));
  print_line("");
  print_line(N_("   beta : angulo de propagacao em relacao ao eixo da fibra."));
  for (int i = 0; i < 3; ++i) print_line("");
  print_line(N_("   setas cima/baixo : mudam o diametro d do nucleo da fibra."));
  print_line("");
  print_line(N_("   setas esq/dir. : mudam o comprimento de onda lambda."));
  print_line("");
  print_line(N_("   teclas + e - : mudam o numero do modo m."));
  print_line("");
  print_line(N_("   tecla r : escala real"));
  print_line("");
  print_line(N_("   tecla a : escala h ampliada 10X"));
  print_line("");
  print_line(N_("   ? = ajuda. (tela atual)"));
  print_line("");
}

}  // namespace

void draw_guided_waves(GuidedWaves& w) {
  if (w.lambda <= 0) w.lambda = lambda_step;
  if (w.d == 0) w.d = 1;
  if (w.m <= 0) w.m = 1;
  const double core_top = 240 - 3.5 * w.d;
  const double core_bottom = 240 + 3.5 * w.d;

  clear_screen();
  color(15);
  locate(1, 1);
  print_line(title);
  locate(30, 8);
  print(N_(" lambda ="));
  print(picture("##.#", w.lambda));
  print(N_("    diametro = "));
  print(num(w.d));
  print(N_("    modo ="));
  print(num(w.m));

  // Odd modes have fronts of the same sign meeting at a core boundary, even
  // modes fronts of opposite signs: the colours of the second line of each
  // family swap with the parity.
  const int parity = 3 * (to_i32(w.m) % 2);
  const double sin_b = w.lambda / (2 * w.d) * w.m;
  const double cos_b = sin_b > 1 ? 0 : std::sqrt(1 - sin_b * sin_b);
  if (sin_b > 1 || cos_b == 0) {
    locate(15, 10);
    color(13);
    print(N_("NAO PODE !   condicao fundamental: lambda < 2 * d / m"));
    color(15);
    return;
  }
  const double pi = 4 * std::atan(1.0);
  // Along the axis, from a positive front to the next negative one: half the
  // wavelength along the axis, lambda / cos(beta) / 2, in pixels.
  const double half_step = w.h_scale / (2 * cos_b) * w.lambda;
  const float beta = single(std::atan(sin_b / cos_b) * 180 / pi);
  print(N_("    beta ="));
  print(picture("##.###", beta));
  print(N_(" graus"));

  line(0, core_top, 639, core_top, 15);
  line(0, core_bottom, 639, core_bottom, 15);

  // A front crosses the core over m half steps (h_scale d tan(beta) pixels),
  // so at the chosen horizontal scale it stays perpendicular to its wave.
  // The steepest fronts of high modes start far to the left of the screen.
  const double span = w.m * half_step;
  for (double x = -w.m * half_step; x <= 639; x = x + 2 * half_step) {
    line(x, core_top, x + span, core_bottom, 12);
    line(x, core_bottom, x + span, core_top, 9 + parity);
  }
  for (double x = -(w.m - 1) * half_step; x <= 639; x = x + 2 * half_step) {
    line(x, core_top, x + span, core_bottom, 9);
    line(x, core_bottom, x + span, core_top, 12 - parity);
  }
  // Black columns through the ends of every front.
  for (double x = 0; x <= 639; x = x + half_step) line(x, core_top, x, core_bottom, 0);

  // The direction of propagation at the true angle, whatever the scale.
  line(0, 240, 600 * cos_b, 240 - 600 * sin_b, 10);

  line(0, core_top, 639, core_top, 15);
  line(0, core_bottom, 639, core_bottom, 15);
}

void run_guided_waves() {
  clear_screen();
  screen_mode(ScreenMode::graphics_640x480);
  GuidedWaves waves = guided_waves_entry;
  bool help = true;
  for (;;) {
    if (help) {
      show_help();
      wait_key();  // any key leaves the help screen, and does nothing else
      help = false;
    }
    draw_guided_waves(waves);
    // Poll until a key that changes something; other keys are ignored.
    for (bool redraw = false; !redraw;) {
      const std::string key = inkey();
      redraw = true;
      if (key == keys::esc) {
        return;
      } else if (key == "?") {
        help = true;
      } else if (key == "+") {
        waves.m = waves.m + 1;
      } else if (key == "-") {
        waves.m = waves.m - 1;
      } else if (key == "r" || key == "R") {
        waves.h_scale = 7;
      } else if (key == "a" || key == "A") {
        waves.h_scale = 70;
      } else if (key == keys::right) {
        waves.lambda = waves.lambda + lambda_step;
      } else if (key == keys::left) {
        waves.lambda = waves.lambda - lambda_step;
      } else if (key == keys::up) {
        waves.d = waves.d + 1;
      } else if (key == keys::down) {
        waves.d = waves.d - 1;
      } else {
        redraw = false;
      }
    }
  }
}
