// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling and reconstruction without an anti-aliasing filter.
//
// First screen: a sine of 0.1 to 50 Hz sampled at fa = 16 per second, over
// one second. An ideal reconstruction filter with cut-off fn = fa/2 = 8 Hz
// restores, from the same samples, the one sine below fn that passes
// through them all: the alias. Below 8 Hz it is the signal itself; above,
// the signal's distance to the nearest multiple of fa, in phase or inverted
// (a negative restored frequency). The samples fall half a sample period
// after the phase origin of the sine, so the inversion comes just above the
// odd multiples of fa and just below the even ones. A line spectrum shows
// both frequencies against fn, fa, 2fa and 3fa.
//
// Second screen: a fixed teaching diagram, the frequency domain on the left
// and the time domain on the right. A signal of one, two or three odd
// harmonics (fundamental 15 pixels from the frequency origin, third at 45,
// fifth at 75) is sampled by a pulse train of period 21 pixels; the sampled
// spectrum repeats the signal's around fa (x = 140) and 2fa (x = 275); the
// reconstruction filter keeps what lies below fn (x = 72.5). With fmax
// above fn the fifth harmonic comes back at fa - 75 pixels, four times the
// fundamental, and the reconstructed waveform is no longer the signal.
#include "aliasing.h"

#include <cmath>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr uint16_t dashed = 0x3333;  // two pixels on, two off
constexpr uint16_t dotted = 0x5555;  // every other pixel

// Heights in pixels of the first, third and fifth harmonic for fmax below,
// at and above fn (each the nearest integer, ties to even):
// 70/3; 70 x 3.5/4.5 and 70 x 1.5/4.5; 5 x 70/6, 3 x 70/6 and 70/6.
constexpr int16_t harm_amp[4][3] = {{0, 0, 0}, {23, 0, 0}, {54, 23, 0}, {58, 35, 12}};


// The three harmonic lines of one copy of the signal's spectrum, standing on
// the axis at y.
void harmonic_lines(double x1, double x3, double x5, double y, const int16_t* amp) {
  line(x1, y, x1, y - amp[0], 14);
  line(x3, y, x3, y - amp[1], 14);
  line(x5, y, x5, y - amp[2], 14);
}

}  // namespace

namespace aliasing {

float restored_frequency(float freq) {
  if (freq < 8) return freq;
  if (freq == 8 || freq == 40) return 8;
  if (freq < 24) return 16 - freq;  // reflected about fa: phase inverted above fa
  if (freq == 24) return -8;
  if (freq < 40) return freq - 32;
  return 48 - freq;  // up to 3.5 fa
}

// One radian every 99.32 pixels at 1 Hz: one second is about 624 pixels.
// The input's phase origin lies half a pixel after the restored signal's,
// and the samples (x = 22, 61, ...) half a sample period after it: so the
// restored sine, in phase or inverted, meets the input at every sample.
float restored_y(int x, float alias_freq) {
  return float(axis_y) - 120.0f * sin_single(float(x - 2) * alias_freq / 99.32f);
}
float input_y(int x, float freq) { return float(axis_y) - 120.0f * sin_single((float(x) - 2.5f) * freq / 99.32f); }

void draw_signal_screen(float freq_tenths) {
  const float freq = freq_tenths / 10.0f;
  const float alias_freq = restored_frequency(freq);

  locate(1, 1);
  color(14);
  print(N_(" fa=16 amostras/seg."));
  color(11);
  print(N_("     Frequencia do sinal:"));
  print(picture("##.#", freq));
  print(N_(" Hz"));
  // The label takes the colour of the input signal while both coincide.
  color(freq < 8 ? 11 : 13);
  print(N_("   Sinal restituido: "));
  color(15);
  print(picture("#.#", std::fabs(alias_freq)));
  print(N_(" Hz"));

  locate(3, 30);
  color(8);
  print(N_("(setas para mudar)        (Enter : proxima tela)"));
  color(7);
  locate(3, 2);
  print(N_("Forma de onda:"));
  locate(23, 3);
  print(N_("Espectro:"));
  locate(29, 80);
  print(N_("f"));
  locate(12, 80);
  print(N_("t"));
  locate(30, 3);
  color(14);
  print(N_("0        fn=fa/2        fa                      2fa                    3fa"));

  // Line spectrum, 190 pixels per fa from x = 20: fa, 2fa, 3fa, the fn mark,
  // then the restored signal and the input signal.
  line(15, 450, 625, 450, 7);
  line(20, 380, 20, 456, 7);
  for (int i = 1; i <= 3; ++i) line(190 * i + 20, 450, 190 * i + 20, 390, 14);
  line(115, 453, 115, 447, 7);
  const float x_restored = 20.0f + std::fabs(alias_freq) * 190.0f / 16.0f;
  line(x_restored, 450, x_restored, 400, 13);
  const float x_signal = 20.0f + 190.0f * freq / 16.0f;
  line(x_signal, 450, x_signal, 400, 11);

  // Time axis and the sixteen sample instants, 39 pixels (1/16 s) apart.
  line(0, axis_y, 639, axis_y, 2);
  for (int x = 22; x <= 639; x += 39) line(x, 60, x, 330, 1);

  pset(1, axis_y);
  for (int x = 2; x <= 627; ++x) line_to(x, restored_y(x, alias_freq), 13);
  pset(2, axis_y);
  for (int x = 3; x <= 627; ++x) {
    const float y = input_y(x, freq);
    line_to(x, y, 11);
    if ((x + 19) % 39 == 2) {
      circle(x, y, 2, 14);
      flood_fill(x, y, 14);
    }
  }
}

void draw_diagram_screen(float fmax_case, float sample_offset) {
  const int c = to_i32(fmax_case);
  const int16_t* amp = harm_amp[c];
  const float phase = 101.5f - 9.0f * sample_offset;

  for (int i = 1; i <= 23; ++i) line(15 * i + 5, 67, 15 * i + 5, 453, 8, dashed);

  color(7);
  locate(1, 8);
  print(N_("Dominio da frequencia"));
  locate(1, 56);
  print(N_("Dominio do tempo"));
  color(8);
  locate(2, 55);
  print(N_("posicao amostras:↑↓"));
  color(13);
  locate(1, 35);
  print(N_("Funcao amostra"));
  locate(9, 39);
  print(N_("Sinal"));
  locate(15, 36);
  print(N_("Amostras PAM"));
  locate(25, 29);
  print(N_("Sinal reconstituido"));
  locate(30, 9);
  color(10);
  print(N_("fn"));
  color(2);
  print(N_("=fa/2"));
  color(10);
  locate(22, 44);
  print("...");

  // Spectrum of the signal, with the envelope down to fmax.
  const float x_fmax = 27.5f + 22.5f * fmax_case;
  harmonic_lines(20, 50, 80, 200, amp);
  line(5, 130, x_fmax, 200, 2);
  line(x_fmax, 195, x_fmax, 205, 3);

  locate(14, 3 * c + 3);
  color(10);
  print(N_("fmax "));
  locate(11, 37);
  color(2);
  print(N_("fmax "));
  color(15);
  print(c == 1 ? "<" : c == 2 ? "=" : ">");
  color(2);
  print(N_(" fn"));
  locate(12, 37);
  color(8);
  print(N_("<-setas->"));

  // Spectrum of the sampled signal: the baseband and both sidebands of fa
  // and 2fa, each envelope from the height 70 at its carrier to the axis.
  harmonic_lines(20, 50, 80, 330, amp);
  line(5, 260, x_fmax, 330, 2);
  harmonic_lines(155, 185, 215, 330, amp);
  line(140, 260, 162.5f + 22.5f * fmax_case, 330, 2);
  harmonic_lines(290, 320, 350, 330, amp);
  line(275, 260, 297.5f + 22.5f * fmax_case, 330, 2);
  harmonic_lines(125, 95, 65, 330, amp);
  line(140, 260, 117.5f - 22.5f * fmax_case, 330, 2);
  harmonic_lines(260, 230, 200, 330, amp);
  line(275, 260, 252.5f - 22.5f * fmax_case, 330, 2);
  if (c == 2) line(342.5, 330, 365, 330.0f - 70.0f / 3.0f, 2);
  if (c == 3) {
    line(320, 330, 365, 295, 2);
    line(335, 330, 335, 318, 14);  // the lower sideband of 3fa begins
  }

  // After the reconstruction filter: the fifth harmonic, when present,
  // comes back at fa - 75 pixels, and the envelope above fn folds back.
  line(20, 450, 20, 450 - amp[0], 14);
  line(50, 450, 50, 450 - amp[1], 14);
  line(65, 450, 65, 450 - amp[2], 14);
  if (c == 3) {
    line(5, 380, 72.5, 432.5, 2);
    line(72.5, 432.5, 50, 450, 2);
  } else {
    line(5, 380, x_fmax, 450, 2);
  }

  // The sampling pulses, through every row of the time domain.
  for (int i = 0; i <= 10; ++i) {
    const float x = float(390 + 21 * i) + sample_offset;
    line(x, 70, x, 475, 4, dotted);
    line(x, 70, x, 40, 15);
  }

  // fn, fa, 1.5 fa and 2fa, and the cut-off of the reconstruction filter.
  for (const double x : {72.5, 140.0, 207.5, 275.0}) line(x, 25, x, 460, 4, dashed);
  line(72.5, 454, 72.5, 380, 2, dashed);

  locate(6, 1);
  color(10);
  print(N_("        fn       fa              2fa       ..."));
  locate(6, 66);
  print(N_("1/fa"));
  line(516.0f + sample_offset, 102, 537.0f + sample_offset, 102, 2);

  // Axes: four frequency rows on the left, four time rows on the right.
  for (const int y : {70, 200, 330, 450}) line(1, y, 365, y, 7);
  for (const int y : {70, 150, 280, 410}) line(385, y, 639, y, 7);
  for (const int x : {5, 390}) {
    line(x, 10, x, 75, 7);
    line(x, 90, x, 210, 7);
    line(x, 220, x, 340, 7);
    line(x, 350, x, 470, 7);
  }

  // Spectral lines of the pulse train, and the carriers of the sampled spectrum.
  line(140, 70, 140, 35, 14);
  line(275, 70, 275, 35, 14);
  line(140, 330, 140, 260, 14);
  line(275, 330, 275, 260, 14);

  // Waveforms: 21 pixels per sampling interval, 10.5 intervals. The
  // reconstruction replaces the fifth harmonic by its alias at four times
  // the fundamental, whose phase depends on where the samples fall.
  const float w = 21.0f * 0.0015707951f;  // radians of the fundamental per pixel
  const float a1 = amp[0], a3 = amp[1], a5 = amp[2];
  const int offset = to_i32(sample_offset);
  float signal_prev = 0;
  float reconstruction_prev = a5 * sin_single(w * phase);
  for (int i = 1; i <= 220; ++i) {
    const float t = float(i) * w;
    const float s1 = 0.7f * a1 * sin_single(t);
    const float s3 = 0.7f * a3 * sin_single(3.0f * t);
    const float s5 = a5 * sin_single(5.0f * t);
    const float alias5 = a5 * sin_single(4.0f * t + w * phase);
    const float signal = s1 + s3 + s5;
    const int x = 390 + i;
    if ((i - offset) % 21 == 0) {
      line(x, 280, x, 280.0f - signal, 15);  // the PAM sample
      line(x, 150, x, 150.0f - signal, 3, dotted);
      line(x, 410, x, 410.0f - signal, 3, dotted);
    }
    const float reconstruction = s1 + s3 + alias5;
    line(x - 1, 150.0f - signal_prev, x, 150.0f - signal, 15);
    line(x - 1, 410.0f - reconstruction_prev, x, 410.0f - reconstruction, 15);
    signal_prev = signal;
    reconstruction_prev = reconstruction;
  }
  line(390, 70, 610.5, 70, 15);
  line(390, 280, 610.5, 280, 15);
}

}  // namespace aliasing

void run_aliasing() {
  using namespace aliasing;
  screen_mode(ScreenMode::graphics_640x480);
  for (;;) {
    // First screen, always from 1.0 Hz.
    float freq_tenths = 10;
    for (;;) {
      clear_screen();
      draw_signal_screen(freq_tenths);
      std::string key;
      while ((key = inkey()).empty()) {
      }
      if (key == keys::esc) return;
      if (key == keys::enter) break;
      if (key == keys::up) {
        freq_tenths = freq_tenths + 10;
        if (freq_tenths > 500) freq_tenths = 500;
      } else if (key == keys::down) {
        // Never below 1.0 Hz: from below 1.0 Hz this goes up to 1.0 Hz.
        freq_tenths = freq_tenths - 10;
        if (freq_tenths < 10) freq_tenths = 10;
      } else if (key == keys::right) {
        freq_tenths = freq_tenths + 1;
        if (freq_tenths > 500) freq_tenths = 500;
      } else if (key == keys::left) {
        freq_tenths = freq_tenths - 1;
        if (freq_tenths < 1) freq_tenths = 1;
      }
    }

    // Second screen, from fmax below fn and the samples 11 pixels in.
    screen_mode(ScreenMode::graphics_640x480);
    float fmax_case = 1;
    float sample_offset = 11;
    for (;;) {
      draw_diagram_screen(fmax_case, sample_offset);
      std::string key;
      while ((key = inkey()).empty()) {
      }
      if (key == keys::esc) return;
      if (key == keys::enter) break;
      if (key == keys::right) {
        fmax_case = fmax_case + 1;
        if (fmax_case > 3) fmax_case = 3;
      } else if (key == keys::left) {
        fmax_case = fmax_case - 1;
        if (fmax_case < 1) fmax_case = 1;
      } else if (key == keys::up) {
        sample_offset = sample_offset + 1;
        if (sample_offset > 21) sample_offset = 21;
      } else if (key == keys::down) {
        sample_offset = sample_offset - 1;
        if (sample_offset < 0) sample_offset = 0;
      }
      clear_screen();
    }
  }
}
