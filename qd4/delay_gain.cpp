// SPDX-License-Identifier: GPL-3.0-or-later
// Chrominance/luminance delay and gain on the modulated 12.5T pulse.
//
// The test pulse of colour television is a luminance pulse of sin² shape
// plus a chrominance burst under the same envelope, in antiphase at the
// centre, so that with no delay and unit gain between the two the sum has a
// flat base. A chrominance delay or gain error makes the base of the sum
// ripple or dip, as on a measuring oscilloscope. One sample is 20 ns and
// one pixel column; the delay moves in 20 ns steps, the gain in 5 % steps.
//
// Three panels: the luminance (base y = 130, its 120-pixel peak at y = 10),
// the delayed and scaled chrominance (base y = 310, its 50 % level at
// y = 191) and their sum (base y = 310; 240 pixels, the luminance plus the
// chrominance peak, are 100 %). The lower two are redrawn column by column
// over themselves, never cleared.
#include "delay_gain.h"

#include <cmath>
#include <string>

#include "qd4.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/format.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr int16_t delay_limit = 25;  // steps of 20 ns either way
constexpr float gain_min = 0.1f;
constexpr float gain_max = 1.45f;
constexpr float gain_step = 0.05f;

constexpr int last_sample = delay_gain_samples - 1;
constexpr int pulse_start = 30;  // first sample of the pulse; 30 flat samples either side
constexpr int pulse_last = 157;  // the pulse spans samples 30 to 187


void show_help() {
  clear_screen();
  locate(10, 1);
  color(10);
  // The first text fills most of row 10, so the second starts row 11.
  print(N_("      O programa mostra a influencia do retardo crominancia-luminancia,"));
  print_line(N_("      e do ganho crominancia/luminancia, no sinal 12,5T modulado,"));
  print_line(N_("      na escala exata para sinais no padrao de varredura M,"));
  print_line(N_("      ou seja, Fsc = 3,58 MHz  e  T = 125 ns."));
  print_line(N_("      O pulso 12,5T tem HAD = 1562,5 ns. (HAD : duracao a meia amplitude) "));
  print_line("");
  print_line("");
  print_line(N_("            setas para cima/baixo : alteram o ganho c/l."));
  print(N_("             setas para dir./esq. : alteram o retardo c-l."));
  print_line(N_("                          tecla 0 : zera os dois parametros"));
  print_line(N_("                                ? : esta tela"));
  print_line("");
  print(N_("             enter = executar            esc = sair"));
}

void leave() {
  screen_mode(ScreenMode::text_80x25);
  clear_screen();
}

}  // namespace

void start_delay_gain(DelayGain& p) {
  clear_screen();
  p.pulse_peak = 120;
  p.gain = 1;
  p.delay_steps = 0;
  color(15);
  // The flat base around the pulse.
  for (int i = 0; i < pulse_start; ++i) p.lum[size_t(i)] = p.chroma[size_t(i)] = 0;
  for (int i = pulse_start + pulse_last + 1; i <= last_sample; ++i) p.lum[size_t(i)] = p.chroma[size_t(i)] = 0;

  // Bases of the luminance, chrominance and sum panels, the white base
  // either side of the pulse, the vertical axes, and the full amplitude of
  // the luminance.
  line(70, 130, 307, 130, 2);
  line(70, 310, 310, 310, 2);
  line(340, 310, 600, 310, 2);
  line(80, 130, 110, 130, 15);
  line(268, 130, 297, 130, 15);
  line(80, 5, 80, 140, 2);
  line(80, 160, 80, 470, 2);
  line(350, 5, 350, 410, 2);
  line(81, 10, 297, 10, 1);

  // sin²(i / 50) is half way up at i = 39.3 and 117.8: 78.5 samples,
  // 1571 ns, at half amplitude. The carrier under it has a period of
  // 2 pi x 2.16 = 13.57 samples, 271 ns.
  float previous = 0;
  for (int i = 0; i <= pulse_last; ++i) {
    const float s = sin_single(float(i) / 50.0f);
    const float lum = float(p.pulse_peak) * (s * s);
    p.lum[size_t(i + pulse_start)] = lum;
    p.chroma[size_t(i + pulse_start)] = -lum * sin_single((float(i) - 0.72f) / 2.16f);
    line(i + 110, 130.0f - previous, i + 111, 130.0f - lum, 15);
    previous = lum;
  }
}

void draw_delay_gain(DelayGain& p) {
  if (p.delay_steps < -delay_limit) p.delay_steps = -delay_limit;
  if (p.delay_steps > delay_limit) p.delay_steps = delay_limit;
  if (p.gain < gain_min) p.gain = gain_min;
  if (p.gain > gain_max) p.gain = gain_max;

  float prev_c = 0, prev_s = 0;
  for (int k = 0; k <= last_sample; ++k) {
    // The chrominance sample shown at column k is the one delay_steps
    // columns earlier; indices pushed off either end wrap into the flat
    // base, so they read 0.
    int j = k - p.delay_steps;
    if (j > last_sample) j = j - last_sample;
    if (j < 0) j = j + last_sample;
    const float c = p.chroma[size_t(j)] * p.gain;

    const int xc = 81 + k;
    line(xc, 480, xc, 135, 0);
    if (k == 109) line(xc, 480, xc, 135, 2);  // centre marker at x = 190
    pset(xc, 310, 2);
    pset(xc, 191, 1);  // the 50 % level
    line(xc - 1, 310.0f - prev_c, xc, 310.0f - c, 15);
    prev_c = c;

    const float s = p.lum[size_t(k)] + c;
    const int xs = 351 + k;
    line(xs, 20, xs, 430, 0);
    for (int y = 22; y <= 406; y += 24) pset(xs, y, 1);  // dotted grid of 10 % steps
    pset(xs, 310, 2);
    line(xs - 1, 310.0f - prev_s, xs, 310.0f - s, 15);
    prev_s = s;
  }
  line(190, 5, 190, 135, 2);  // centre marker of the luminance panel

  color(15);
  locate(28, 47);
  print(N_("retardo c-l = "));
  print(picture("+###", 20 * p.delay_steps));
  print(N_(" ns"));
  locate(30, 43);
  print(N_(" ganho c/l = "));
  print(picture("###", 100.0f * p.gain));
  print(" %  = ");
  print(picture("+##.#", 20.0f * (std::log(p.gain) / std::log(10.0f))));
  print(N_(" dB"));
  locate(4, 6);
  print(N_("lum."));
  locate(16, 5);
  print(N_("crom."));
  locate(1, 46);
  print(N_("lum.+ crom."));

  color(2);
  locate(5, 41);
  print("100");
  locate(9, 8);
  print("0");
  locate(20, 8);
  print_line("0");
  locate(1, 8);
  print("50");
  locate(12, 8);
  print("50");
  locate(20, 42);
  print("0");
  color(15);
}

void run_delay_gain() {
  screen_mode(ScreenMode::graphics_640x480);
  DelayGain p{};
  for (;;) {
    show_help();
    if (wait_key() == keys::esc) {
      leave();
      return;
    }
    start_delay_gain(p);
    draw_delay_gain(p);

    // Poll until a key that changes something; other keys are ignored.
    for (bool help = false; !help;) {
      const std::string key = inkey();
      bool redraw = true;
      if (key == keys::esc) {
        leave();
        return;
      } else if (key == "?") {
        help = true;  // the next start resets delay and gain
        redraw = false;
      } else if (key == "0") {
        p.delay_steps = 0;
        p.gain = 1;
      } else if (key == keys::up) {
        p.gain = p.gain + gain_step;
      } else if (key == keys::down) {
        p.gain = p.gain - gain_step;
      } else if (key == keys::left) {
        p.delay_steps = int16_t(p.delay_steps - 1);
      } else if (key == keys::right) {
        p.delay_steps = int16_t(p.delay_steps + 1);
      } else {
        redraw = false;
      }
      if (redraw) draw_delay_gain(p);
    }
  }
}
