// SPDX-License-Identifier: GPL-3.0-or-later
// CSO and CTB intermodulation in a cable television channel plan.
//
// A non-linear amplifier that carries one video carrier per channel makes
// second-order beats between every pair of carriers (composite second order,
// CSO: fa + fb and |fa - fb|) and third-order beats between every triple
// (composite triple beat, CTB: fa - fb - fc, fa - fb + fc, fa + fb - fc).
// For one chosen channel the screen counts the beats that fall strictly
// inside its 6 MHz window, from 1.5 MHz below its video carrier to 4.5 MHz
// above, and plots them as a spectrum of 12.5 kHz a pixel: one bar per
// frequency, as tall as the number of beats on it. A CSO beat raises its bar
// by 4 pixels, a CTB beat its column of yellow points by 0.2 pixel, so the
// CTB scale is 20 times finer.
//
// The spectrum: the video carrier fv at x = 190, 80 pixels per MHz, the
// axis on y = 301 and the bars standing on y = 300.
#include "cso_ctb.h"

#include <cstdlib>
#include <string>

#include "qd4.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/format.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr int32_t fv_x = 190;                     // pixel column of the video carrier
constexpr int32_t window_below = mhz_steps(1.5);  // the window runs from fv - 1.5 MHz
constexpr int32_t window_above = mhz_steps(4.5);  // to fv + 4.5 MHz
constexpr int32_t channel_width = mhz_steps(6);
constexpr int bar_base = 300;

// The standard plan: runs of channels 6 MHz apart, each from its first
// channel's video carrier. Channels 14 to 16 and 25 to 53 are offset by
// 12.5 kHz; the other runs are the same with or without the offsets.
struct PlanRun {
  int first, last;
  int32_t with_offset, without_offset;  // carrier of the first channel
};
constexpr PlanRun channel_plan[] = {
    {0, 0, mhz_steps(73.25), mhz_steps(73.25)},  // gap between channels 4 and 5
    {1, 1, mhz_steps(49.25), mhz_steps(49.25)},  // band of 48 to 54 MHz below channel 2
    {2, 4, mhz_steps(55.25), mhz_steps(55.25)},
    {5, 6, mhz_steps(77.25), mhz_steps(77.25)},
    {7, 13, mhz_steps(175.25), mhz_steps(175.25)},
    {14, 16, mhz_steps(121.2625), mhz_steps(121.25)},
    {17, 22, mhz_steps(139.25), mhz_steps(139.25)},
    {23, 24, mhz_steps(217.25), mhz_steps(217.25)},
    {25, 53, mhz_steps(229.2625), mhz_steps(229.25)},
    {54, 94, mhz_steps(403.25), mhz_steps(403.25)},
    {95, 97, mhz_steps(91.25), mhz_steps(91.25)},
    {98, 98, mhz_steps(109.275), mhz_steps(109.275)},
    {99, 99, mhz_steps(115.275), mhz_steps(115.275)},
};
static_assert(mhz_steps(121.2625) == 9701 && mhz_steps(229.2625) == 18341 && mhz_steps(109.275) == 8742);

void show_help() {
  clear_screen();
  locate(2, 32);
  color(14);
  print(N_("CSO  e  CTB   "));
  locate(6, 1);
  color(10);
  for (const char* text : {
           N_("   O programa calcula e plota as raias correspondentes aos produtos"),
           N_("  de intermodulacao de segunda ordem CSO do tipo fa+-fb ,"),
           N_("  e de terceira ordem CTB do tipo fa+-fb+-fc,"),
           N_("  dentro de um canal qualquer escolhido com as setas cima/baixo/esq/dir.,"),
           N_("  inclusive no intervalo entre os canais 4 e 5, e abaixo do canal 2,"),
           N_("  na faixa de 48 a 54 MHz (indicado como canal 1)."),
           "",
           N_("   Como as raias 2f sao 6 dB menores que fa+-fb,"),
           N_("  e 3f tem -15,6 dB e 2fa+-fb tem -6 dB em relacao a fa+-fb+-fc,"),
           N_("  e ainda estao em quantidade muito menor, sao desprezadas."),
           "",
           N_("   A altura da raia corresponde a quantidade de raias na mesma frequencia."),
           N_("   As escalas verticais para CSO e CTB sao diferentes."),
           N_("   Resolucao de frequencia : 12,5 kHz."),
           "",
           N_("   O numero do maior canal ativo pode ser mudado com Pup e Pdw."),
           "",
           N_("   Usa o Plano de Frequencias Padrao de CATV, do canal 2 ao canal 99."),
           "",
           N_("   A tecla N permite eliminar o offset do PFP. A tecla O volta ao PFP."),
           "",
           "",
       }) {
    print_line(text);
  }
  color(7);
  print_line(N_("     Enter = executar           Esc = sair          ? = tela atual"));
}

// Counts the products of the active carriers strictly inside the window of
// the video carrier fv, per pixel column (a product f lies at x = f - fv + 190).
void count_products(CsoCtb& p, int32_t fv) {
  const int32_t win_lo = fv - window_below;
  const int32_t win_hi = fv + window_above;
  // win_lo < f < win_hi, as one unsigned comparison.
  auto in_window = [&](int32_t f) { return uint32_t(f - win_lo - 1) < uint32_t(win_hi - win_lo - 1); };
  const int32_t* f = p.carrier.data();
  const int highest = p.highest_channel;

  p.cso_at.fill(0);
  p.ctb_at.fill(0);
  p.cso_count = 0;
  p.ctb_count = 0;

  for (int a = 2; a <= highest; ++a) {
    for (int b = a + 1; b <= highest; ++b) {
      for (const int32_t s : {f[b] + f[a], std::abs(f[a] - f[b])}) {
        if (in_window(s)) {
          ++p.cso_at[size_t(s - fv + fv_x)];
          ++p.cso_count;
        }
      }
    }
  }

  // Every triple c < b < a: fa - fb - fc, fa - fb + fc and fa + fb - fc, as
  // magnitudes; the triple sum fa + fb + fc is not counted. The inner loop
  // runs over the carriers below b with fa - fb and fa + fb fixed, and only
  // the rare triple with a product in the window goes on to the columns.
  for (int a = 4; a <= highest; ++a) {
    for (int b = 3; b < a; ++b) {
      const int32_t difference = f[a] - f[b];
      const int32_t sum = f[a] + f[b];
      for (int c = 2; c < b; ++c) {
        const int32_t t1 = std::abs(f[c] - difference), t2 = std::abs(f[c] + difference), t3 = std::abs(f[c] - sum);
        // (one test of the three, without branches between them)
        if ((int(in_window(t1)) | int(in_window(t2)) | int(in_window(t3))) == 0) continue;
        for (const int32_t t : {t1, t2, t3}) {
          if (in_window(t)) {
            ++p.ctb_at[size_t(t - fv + fv_x)];
            ++p.ctb_count;
          }
        }
      }
    }
  }
}

}  // namespace

void build_channel_plan(CsoCtb& p, bool no_offset) {
  for (const PlanRun& run : channel_plan) {
    const int32_t first = no_offset ? run.without_offset : run.with_offset;
    for (int n = run.first; n <= run.last; ++n) p.carrier[size_t(n)] = first + channel_width * (n - run.first);
  }
  p.no_offset = no_offset;
}

void draw_cso_ctb(CsoCtb& p) {
  if (p.selected_channel > 99) p.selected_channel = 0;
  if (p.selected_channel < 0) p.selected_channel = 99;
  if (p.highest_channel > 94) p.highest_channel = 14;
  if (p.highest_channel < 14) p.highest_channel = 94;

  clear_screen();
  locate(29, 26);
  color(7);
  print(N_("Maior canal ativo :"));
  color(15);
  print(num(p.highest_channel));
  if (!p.no_offset) {
    color(10);
    print(N_("      PFP             "));
  } else {
    color(12);
    print(N_("      PFP Sem offset !"));
  }

  // Frequency axis: ticks every 0.5 MHz, longer ones every MHz from fv - 1
  // to fv + 4, short ones every 0.1 MHz.
  line(30, 301, 610, 301, 7);
  for (int i = 0; i <= 12; ++i) line(70 + 40 * i, 301, 70 + 40 * i, 310, 7);
  for (int i = 0; i <= 5; ++i) line(110 + 80 * i, 301, 110 + 80 * i, 320, 7);
  for (int i = 3; i <= 67; ++i) line(30 + 8 * i, 301, 30 + 8 * i, 305, 7);

  const int channel = to_i16(p.selected_channel);
  const int32_t fv = p.carrier[size_t(channel)];
  locate(25, 16);
  color(7);
  print(N_("fv = "));
  color(15);
  print(picture("###.####", double(fv) / steps_per_mhz));
  color(7);
  print(N_(" MHz"));
  if (channel > 0) {
    print(N_(" = portadora de video do canal:"));
    color(15);
    print(num(p.selected_channel));
  } else {
    print(N_(" = intervalo entre canais 4 e 5"));
  }

  color(7);
  locate(22, 12);
  print(N_("  -1        fv"));
  locate(22, 33);
  print(N_(" +1        +2        +3        +4       (MHz)"));

  count_products(p, fv);

  // The bars. Each CSO product adds 4 pixels to its bar; each CTB product
  // sets one more yellow point 0.2 pixel above the last, so a column of n
  // points reaches 300 - n / 5 (never half way between two pixels). Bars
  // taller than the space above the axis run off the screen.
  for (int x = 0; x <= 640; ++x) {
    if (p.cso_at[size_t(x)] > 0) line(x, bar_base, x, bar_base - 4 * p.cso_at[size_t(x)], 13);
  }
  for (int x = 0; x <= 640; ++x) {
    if (p.ctb_at[size_t(x)] > 0) line(x, bar_base, x, bar_base - p.ctb_at[size_t(x)] / 5.0, 14);
  }

  if (channel > 0) {
    locate(2, 14);
    color(7);
    print(N_("O canal "));
    color(15);
    print(picture("##", p.selected_channel));
    color(7);
    print(N_(" contem : "));
  } else {
    locate(2, 8);
    color(7);
    print(N_("O intervalo de 4 para 5 contem : "));
  }
  color(13);
  print(picture("###", p.cso_count));
  print(N_(" raias CSO"));
  color(7);
  print(N_("   e  "));
  color(14);
  print(picture("####", p.ctb_count));
  print(N_(" raias CTB"));
}

void run_cso_ctb() {
  screen_mode(ScreenMode::graphics_640x480);
  CsoCtb p{};
  build_channel_plan(p, false);
  for (;;) {
    show_help();
    for (std::string key = wait_key(); key != keys::enter; key = wait_key()) {
      if (key == "?") {
        show_help();
      } else if (key == keys::esc) {
        screen_mode(ScreenMode::text_80x25);
        clear_screen();
        return;
      }
    }
    p.selected_channel = 2;
    p.highest_channel = 74;
    draw_cso_ctb(p);

    // Poll until a key that changes something; Enter and other keys are
    // ignored, "?" goes back to the help screen.
    for (bool help = false; !help;) {
      const std::string key = inkey();
      bool analyse = true;
      if (key == keys::esc) {
        return;
      } else if (key == "?") {
        help = true;
        analyse = false;
      } else if (key == "O" || key == "o") {
        build_channel_plan(p, false);
      } else if (key == "N" || key == "n") {
        build_channel_plan(p, true);
      } else if (key == keys::up) {
        p.selected_channel = p.selected_channel + 10;
      } else if (key == keys::down) {
        p.selected_channel = p.selected_channel - 10;
      } else if (key == keys::right) {
        p.selected_channel = p.selected_channel + 1;
      } else if (key == keys::left) {
        p.selected_channel = p.selected_channel - 1;
      } else if (key == keys::page_up) {
        p.highest_channel = int16_t(p.highest_channel + 5);
      } else if (key == keys::page_down) {
        p.highest_channel = int16_t(p.highest_channel - 5);
      } else {
        analyse = false;
      }
      if (analyse) draw_cso_ctb(p);
    }
  }
}
