// SPDX-License-Identifier: GPL-3.0-or-later
// Free-space propagation and knife-edge obstacle.
//
// A link of frequency F (MHz) over D (km) loses Ao = 32.5 + 20 log D +
// 20 log F dB in free space. The first Fresnel ellipsoid around the direct
// path has the radius r = 547.7 sqrt(d1 d2 / (F D)) m at d1 and d2 km from
// the two ends, rmax at mid-path. A knife edge rising h metres above the
// path (below it for negative h) adds the attenuation Am of the
// Fresnel-Kirchhoff parameter nu = sqrt(2) h / r: 6 dB with the edge on the
// path, more the higher it rises, a fraction of a dB once it is well below.
//
// The drawing is not to the scale of the link but of its first Fresnel zone:
// the path runs from x = 20 to 620 on y = 300, the zone is 61.23 pixels high
// at mid-path, and the obstacle's apex stands h / rmax of that above the path.
#include "knife_edge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "parameter_boxes.h"
#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"

using namespace simcore;

namespace {

const float sqrt2 = std::sqrt(2.0f);
constexpr float zone_half_height = 61.23f;  // pixels, at mid-path
constexpr float path_y = 300;

// Program-wide: the parameter of the last obstacle that had a Fresnel
// radius, and the obstacle drawn last, which the next pass erases.
float last_nu = 0;
float obstacle_x = 0, obstacle_y = 0;

float log10_single(float x) { return std::log(x) / std::log(10.0f); }

void show_help() {
  screen_mode(ScreenMode::text_80x25);
  color(14);
  locate(6, 1);
  print_line(N_("          PROPAGACAO NO ESPACO LIVRE E OBSTACULO EM GUME DE FACA"));
  print_line();
  print_line();
  print_line();
  color(7);
  // The last rows scroll the text window up three rows: the title ends on
  // row 3 and the texts on rows 7, 9, ..., 23.
  const char* const texts[] = {
      N_("     setas para dir./esq. : escolha do parametro : F , D , d1 , h."),
      N_("     setas para cima/baixo : alteram o parametro (ajuste fino : de 1 em 1)"),
      N_("     Pup/Pdown : alteram o parametro (ajuste grosso : de 10 em 10)"),
      N_("     D : distancia total do enlace.    d1 e d2 : posicao do obstaculo."),
      N_("     Ao : atenuacao no espaco livre.   Am : atenuacao do obstaculo. "),
      N_("     r : raio do 1o elipsoide de Fresnel.    h : altura do obstaculo."),
      N_("     para entrar un novo valor do parametro selecionado: Enter, valor, Enter."),
      N_("     tecla ? : tela atual.               Obs : Am com precisao de +/- 0,3 dB"),
      N_("     Enter : executar.                                         Esc : Sair."),
  };
  for (const char* text : texts) {
    print_line(text);
    if (text != texts[8]) print_line();
  }
}

// The obstacle is a triangle 30 pixels wide standing on y = 480, just below
// the screen: only its two slanted sides show.
void obstacle_sides(float x, float apex_y, int colour) {
  line(x - 15, 480, x, apex_y, colour);
  line(x + 15, 480, x, apex_y, colour);
}

float& selected(KnifeEdge& k) {
  switch (param_index) {
    case 0: return k.frequency;
    case 1: return k.distance;
    case 2: return k.d1;
    default: return k.height;
  }
}

}  // namespace

KnifeEdge knife_edge_entry() { return {1, satellite_distance > 0 ? satellite_distance : 1, 0, 0}; }

float obstacle_attenuation(float nu) {
  if (nu >= -1) {
    // Beyond nu = 1.8e19 the square leaves the single range, while
    // nu + sqrt(nu^2 + 1) is then 2 nu to single precision.
    const float root = std::sqrt(nu * nu + 1);
    float am = std::isinf(root) ? 20 * (log10_single(2) + log10_single(nu)) + 6.4f
                                : 20 * log10_single(nu + root) + 6.4f;
    if (nu < 1) am = am - 0.2f * (1 - nu);
    return am;
  }
  // Below the path, straight pieces; where their ranges overlap the lower
  // one holds.
  if (nu < -2.88f) return 0;
  if (nu < -2.75f) return 0.2f;
  if (nu < -2.32f) return 0.3f - 2.36f * (2.7f + nu);
  if (nu < -1.83f) return 3.26f * (2.32f + nu) - 0.6f;
  return 0.9f - 3 * (1.83f + nu);
}

KnifeEdgeFigures knife_edge_figures(const KnifeEdge& k, float previous_nu) {
  KnifeEdgeFigures f{};
  const float F = k.frequency, D = k.distance;
  f.wavelength = 300 / F;
  f.r_max = 547.7f * std::sqrt(D / (4 * F * D) * D);
  f.loss = 20 * log10_single(D) + 32.5f + 20 * log10_single(F);
  f.d2 = D - k.d1;
  f.r = 547.7f * std::sqrt(k.d1 / (F * D) * f.d2);
  f.nu = previous_nu;
  if (f.r > 0) {
    f.nu = sqrt2 * k.height / f.r;
    // An edge far above a very thin zone: held at the end of the single range.
    if (std::isinf(f.nu)) f.nu = std::copysign(FLT_MAX, f.nu);
  }
  // Without a Fresnel radius (the obstacle at either end) there is no obstacle.
  f.obstacle = f.r > 0 ? obstacle_attenuation(f.nu) : 0;
  return f;
}

void knife_edge_pass(KnifeEdge& k) {
  color(7);
  locate(1, 7);
  print_line(N_("F (MHz)         D (km)         d1 (km)         h (m)        novo valor"));
  locate(6, 5);
  print(N_("lambda (m)        Ao (dB)        d2 (km)         r (m)           Am (dB)"));
  color(15);
  outline_boxes(parameter_boxes, 5, 3);
  outline_boxes(result_boxes, 5, 13);

  if (k.frequency < 1) k.frequency = 1;
  if (k.distance < 0.001f) k.distance = 1;
  k.d1 = std::clamp(k.d1, 0.0f, k.distance);
  wrap_param_index(4);
  // While the distance changes, the obstacle stays at mid-path.
  if (param_index == 1) k.d1 = k.distance / 2;
  locate(3, 6);
  print(picture("#######.#", k.frequency));
  locate(3, 19);
  print(picture("########.###", k.distance));
  locate(3, 35);
  print(picture("########.###", k.d1));
  locate(3, 52);
  print(picture("#####.###", k.height));

  const KnifeEdgeFigures f = knife_edge_figures(k, last_nu);
  color(2);
  locate(12, 33);
  print_line(N_("1a zona de Fresnel"));
  color(10);
  locate(14, 32);
  print(N_(" r max ="));
  locate(14, 40);
  print(picture("#####.###", f.r_max));
  print(N_(" m"));
  line(320, 300, 320, 240, 2);
  color(15);
  free_space_loss = f.loss;
  last_nu = f.nu;

  locate(8, 4);
  print(picture("#######.###", f.wavelength));
  locate(8, 23);
  print(picture("###.#", f.loss));
  locate(8, 35);
  print(picture("########.###", f.d2));
  locate(8, 52);
  print(picture("#####.###", f.r));
  locate(8, 69);
  print_line(picture("###.#", f.obstacle));
  // The parameters are not printed again with the height to one decimal:
  // over the three decimals already there, that left a wrong figure
  // (1.96 showed as 2.060).

  const float x = k.d1 * 600 / k.distance + 20;
  // r_max is 0 only when 4 F D leaves the single range.
  if (f.r > 0 && f.r_max > 0) {
    const float apex_y = path_y - zone_half_height * k.height / f.r_max;
    obstacle_sides(obstacle_x, obstacle_y, 0);
    obstacle_sides(x, apex_y, 14);
    obstacle_y = apex_y;
  } else {
    obstacle_sides(obstacle_x, obstacle_y, 0);
  }
  obstacle_x = x;

  // The first Fresnel zone, its half height 5 sqrt((600 - x) x / 600)
  // pixels at x pixels from either end, and the direct path on its axis.
  for (int i = 0; i <= 300; ++i) {
    const float q = 5 * std::sqrt(float(600 - i) * float(i) / 600);
    pset(20 + i, path_y - q, 2);
    pset(20 + i, path_y + q, 2);
    pset(620 - i, path_y - q, 2);
    pset(620 - i, path_y + q, 2);
  }
  line(20, 300, 620, 300, 3);

  outline_selection(parameter_boxes, 11);
}

void run_knife_edge() {
  KnifeEdge link = knife_edge_entry();
  for (;;) {
    show_help();
    if (!help_enter()) return;
    screen_mode(ScreenMode::graphics_640x480);
    knife_edge_pass(link);
    for (bool help = false; !help;) {
      switch (param_key(inkey())) {
        case ParamKey::esc: return;
        case ParamKey::help: help = true; continue;
        case ParamKey::up: selected(link) = selected(link) + 1; break;
        case ParamKey::down: selected(link) = selected(link) - 1; break;
        case ParamKey::page_up: selected(link) = selected(link) + 10; break;
        case ParamKey::page_down: selected(link) = selected(link) - 10; break;
        case ParamKey::left: param_index = int16_t(param_index - 1); break;
        case ParamKey::right: param_index = int16_t(param_index + 1); break;
        case ParamKey::enter: enter_value(parameter_boxes, 4, 66, "          ", false, selected(link)); break;
        default: continue;
      }
      knife_edge_pass(link);
    }
  }
}
