// SPDX-License-Identifier: GPL-3.0-or-later
// Carrier-to-noise ratio of the satellite-earth link.
//
// The downlink budget of a receiving station: the carrier arrives with the
// satellite's EIRP less the propagation attenuation plus the antenna gain
// (+30 dB from dBW to dBm, less 0.1 dB in the LNB's feed guide: +29.9). The
// noise is k T B with the system temperature: the LNB's, raised by the feed
// guide's 0.1 dB loss (x 1.023), the antenna's, and the guide's own noise
// (6.67 K, a 0.1 dB loss at 290 K).
#include "link_cn.h"

#include <cmath>
#include <string>

#include "parameter_boxes.h"
#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"

using namespace simcore;

namespace {

// 1.38e-23 W per K per Hz times 1e3 for mW and 1e6 for MHz, so the bandwidth goes in as MHz and
// ten times the logarithm of the product is directly in dBm.
constexpr float boltzmann = 1.38e-14f;  // mW per K per MHz

// The argument must be above 0. The limits in link_pass see to that: T lnb / 290 + 1 is at least
// 1, and the system temperature never falls below the guide's 6.67 K.
float log10_single(float x) { return std::log(x) / std::log(10.0f); }

// Noise temperatures stop at 0 K, the other parameters at 1.
float temperature_limits(float t) {
  // The whole range below 1 becomes 0, so a typed 0.5 is taken as 0 K.
  if (t < 1) t = 0;
  if (t > 900) t = 900;
  return t;
}

float between(float v, float low, float high) {
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}

// The reference lets a key change the budget in place. The cases follow the boxes from left to
// right, and an index outside 0 to 4 ends at the EIRP, so param_index has to be wrapped first.
float& selected(LinkBudget& l) {
  switch (param_index) {
    case 0: return l.t_lnb;
    case 1: return l.t_antenna;
    case 2: return l.bandwidth;
    case 3: return l.gain;
    case 4: return l.attenuation;
    default: return l.eirp;
  }
}

}  // namespace

LinkBudget link_budget_entry() {
  // dish_pass leaves its latest gain in antenna_gain. A gain of 0 dBi or less also gives way to
  // 40: 1 % efficiency, 20 cm and 0.3 GHz make about -24 dBi. The values stand in the field order
  // of LinkBudget.
  return {50, 50, 30, antenna_gain > 0 ? antenna_gain : 40, free_space_loss > 0 ? free_space_loss : 200, 39};
}

LinkFigures link_figures(const LinkBudget& l) {
  LinkFigures f{};
  // With the entry's 50 K: 10 log(1.172) = 0.69 dB; 0 K gives 0 dB.
  f.noise_figure = 10 * log10_single(l.t_lnb / 290 + 1);
  f.t_system = 1.023f * l.t_lnb + l.t_antenna + 6.67f;
  // For 50 K, 50 K and 30 MHz the system is at 107.8 K and the noise at -103.5 dBm.
  f.noise = 10 * log10_single(boltzmann * f.t_system * l.bandwidth);
  f.carrier = l.eirp - l.attenuation + l.gain + 29.9f;
  f.merit = l.gain - 10 * log10_single(f.t_system);
  // Both levels are in dBm, so the ratio is a difference: 39 - 200 + 40 + 29.9 = -91.1 dBm of
  // carrier over -103.5 dBm of noise leaves 12.4 dB.
  f.cn = f.carrier - f.noise;
  return f;
}

void draw_link_screen() {
  color(7);
  locate(1, 5);
  print_line(N_("  T lnb       T ant.    Banda pass.    G antrx    At. propag.     EIRP"));
  locate(6, 5);
  print_line(N_("  F lnb           T sys.       Ruido sys.     Portadora rx       G/T"));
  color(15);
  locate(11, 69);
  print_line(N_(" C/N"));
  outline_boxes(link_boxes, 6, 3);
  outline_boxes(result_boxes, 5, 13);
  // C/N stands apart from the row of five results and gets its own frame in their colour.
  box(515, 182, 625, 215, 13);
  param_index = 0;

  color(11);
  locate(12, 10);
  print(N_(" Variaveis de entrada :"));
  color(7);
  locate(14, 10);
  print(N_("T lnb = Temperatura equivalente do LNB."));
  locate(15, 10);
  print(N_("T ant = Temperatura equivalente da antena."));
  locate(16, 10);
  print(N_("Banda pass.= Banda passante do receptor."));
  locate(17, 10);
  print(N_("G antrx = Ganho da antena de recepcao."));
  locate(18, 10);
  print_line(N_("At. propag.= Atenuacao total de propagacao."));
  locate(19, 10);
  print(N_("EIRP = Potencia isotropica equivalente irradiada pelo satelite."));
  locate(21, 10);
  print(N_("Obs : Para alterar a figura de ruido do LNB, alterar T lnb."));
  color(13);
  locate(23, 10);
  print_line(N_(" Resultados :"));
  color(7);
  locate(25, 10);
  print(N_("F lnb = figura de ruido do LNB,  T sys = temperatura do sistema,"));
  locate(26, 10);
  print(N_("nivel de ruido do sistema, nivel da portadora recebida,"));
  locate(27, 10);
  print(N_("fator de merito: G/T,  relacao portadora / ruido : C/N."));
  locate(29, 10);
  print(N_("Obs : O calculo de T sys considera perda de 0,1 dB no guia do LNB."));
  // link_pass makes no color call itself and relies on the one left here.
  color(15);
}

// The limits are written back to the caller's budget, so the next key starts from the limited
// value: Page Down at an EIRP of 9 gives -1, kept as 1, and Page Up then gives 11, not 9.
void link_pass(LinkBudget& l) {
  l.attenuation = between(l.attenuation, 1, 500);
  l.t_lnb = temperature_limits(l.t_lnb);
  l.t_antenna = temperature_limits(l.t_antenna);
  l.gain = between(l.gain, 1, 200);
  l.bandwidth = between(l.bandwidth, 1, 100);
  l.eirp = between(l.eirp, 1, 100);
  // Left and Right move the index unchecked, so it may arrive as -1 or 6; it is wrapped before the
  // outline and the next selected() use it.
  wrap_param_index(6);
  outline_selection(link_boxes, 11);

  locate(3, 8);
  print(picture("###", l.t_lnb));
  print(N_(" K"));
  locate(3, 20);
  print(picture("###", l.t_antenna));
  print(N_(" K"));
  locate(3, 31);
  print(picture("###", l.bandwidth));
  print(N_(" MHz"));
  locate(3, 43);
  print(picture("###.#", l.gain));
  print(N_(" dBi"));
  locate(3, 57);
  print(picture("###.#", l.attenuation));
  print(N_(" dB"));
  locate(3, 69);
  print(picture("###", l.eirp));
  print(N_(" dBW"));

  // Computed only after the limits, which keep the logarithms finite.
  const LinkFigures f = link_figures(l);
  locate(8, 5);
  print(picture("##.##", f.noise_figure));
  print(N_(" dB"));
  locate(8, 22);
  print(picture("####.#", f.t_system));
  print(N_(" K"));
  locate(8, 36);
  print(picture("+###.#", f.noise));
  print(N_(" dBm"));
  locate(8, 52);
  print(picture("+###.#", f.carrier));
  print(N_(" dBm"));
  locate(8, 67);
  print(picture("+###.#", f.merit));
  print(N_(" dB/K"));
  locate(13, 68);
  print(picture("+###.#", f.cn));
  print(N_(" dB"));
}

void run_link_cn() {
  for (;;) {
    show_parameter_help(N_("            RELACAO PORTADORA/RUIDO (C/N) NO ENLACE SATELITE-TERRA"),
                        N_("                            Tlnb, Tant, Banda pass., G ant, At. prop., EIRP"));
    if (!help_enter()) return;
    // Every start takes the gain and the attenuation handed on at that moment.
    screen_mode(ScreenMode::graphics_640x480);
    // Rebuilt at each start, so values edited before a call for help are not kept.
    LinkBudget link = link_budget_entry();
    draw_link_screen();
    link_pass(link);
    for (bool help = false; !help;) {
      switch (param_key(inkey())) {
        case ParamKey::esc: return;
        // This continue belongs to the for loop: it skips link_pass, and the loop condition then
        // leads back to the help screen.
        case ParamKey::help: help = true; continue;
        case ParamKey::up: selected(link) = selected(link) + 1; break;
        case ParamKey::down: selected(link) = selected(link) - 1; break;
        case ParamKey::page_up: selected(link) = selected(link) + 10; break;
        case ParamKey::page_down: selected(link) = selected(link) - 10; break;
        case ParamKey::left: param_index = int16_t(param_index - 1); break;
        case ParamKey::right: param_index = int16_t(param_index + 1); break;
        case ParamKey::enter:
          // The entry column follows the selected box, 13 columns apart: 4 for T lnb, 69 for the
          // EIRP. The limits are applied by the link_pass below.
          enter_value(link_boxes, param_index, 13 * param_index + 4, "         ", true, selected(link));
          break;
        // Without a key that matters, nothing is redrawn.
        default: continue;
      }
      link_pass(link);
    }
  }
}
