// SPDX-License-Identifier: GPL-3.0-or-later
// Reconstruction of a signal from PAM samples by the Nyquist filter.
//
// Nine PAM samples go through an ideal low-pass filter of bandwidth fn.
// Each sample comes out as a sin(a)/a response whose zero crossings lie pi
// apart on the time axis (one Nyquist interval, 1/2fn); the reconstructed
// signal is the sum of the nine. When the samples are 1/fa = 1/2fn apart,
// every response is zero at the other sampling instants and the sum passes
// through the top of every sample. fa_shift moves the samples closer
// together (fa above 2fn) or further apart (fa below 2fn) while the zero
// crossings of the responses stay pi apart, and the sum misses the tops.
//
// Screen geometry: time axis at y = 250, 15 pixels per unit of level,
// t = 0.0449 x - 1.8 for column x (about 70 columns per pi), sample 5 fixed
// at column 320.
#include "pam_reconstruction.h"

#include <cmath>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace pam {

float level[10];
float selected = 4;
float fa_shift = 0;
float show_individual = 0;

namespace {

// The value of pi of this model, held in single precision.
constexpr float pi_approx = 3.141592f;

// Colour of each sample: its response, its bar.
constexpr int sample_colour[10] = {0, 11, 2, 12, 5, 13, 4, 14, 3, 10};

constexpr uint16_t interval_dash = 0x007F;  // the two "1/fa" lines

// The examples of the digit keys: levels of samples 1 to 9 ("9" draws new
// random levels instead).
constexpr float examples[9][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     // "0": nothing
    {0, 0, 10, 10, 10, 10, 10, 0, 0},  // "1": a rectangular pulse
    {0, 3, 8, 7, 0, -7, -8, -3, 0},  // "2": one period of a sine
    {0, 0, 0, 0, 10, 0, 0, 0, 0},    // "3": a single sample
    {0, 0, 0, 0, 10, 10, 0, 0, 0},   // "4" to "7": two samples, 1 to 4 intervals apart
    {0, 0, 0, 10, 0, 10, 0, 0, 0},
    {0, 0, 10, 0, 0, 10, 0, 0, 0},
    {0, 0, 10, 0, 0, 0, 10, 0, 0},
    {5, -5, 5, -5, 5, -5, 5, -5, 5},  // "8": alternating, at fn itself
};


void status_line() {
  print(N_(" amostra ="));
  print(num(selected));
  print(N_(" :  nivel = "));
  print(num(level[to_i32(selected)]));
}

}  // namespace

float response(int k, int x) {
  const float t = 0.0449f * float(x) - 1.8f;
  // Sample k sits where a = 0: sample 5 stays at t = 4 pi, the others move
  // by fa_shift per sampling interval towards it (or away from it).
  const float a = t - float(k - 1) * pi_approx - float(5 - k) * fa_shift;
  return sin_single(a) * level[k] / a;
}

int bar_column(int k) {
  const float pixel_shift = 22.0f * fa_shift;  // the shift in pixels, approximately
  return floor_int(float(70 * (k - 1) + 40) + float(5 - k) * pixel_shift);
}

void random_levels() {
  for (int k = 1; k <= 9; ++k) level[k] = float(floor_int(8.0f - 16.0f * rnd()));
}

void draw_full() {
  clear_screen();
  std::string fa_sign = "=";
  if (fa_shift > 0.1f) fa_sign = ">";
  if (fa_shift < -0.1f) fa_sign = "<";

  locate(1, 1);
  color(6);
  print(N_("  Pup/Pdn : fa        "));
  print(N_(" Ins/Del : respostas individuais        0 a 9 : exemplos "));
  locate(2, 6);
  color(7);
  print(N_("fn = banda do filtro passa baixo de reconstituicao, filtro de Nyquist."));
  locate(3, 24);
  print(N_("fa = frequencia de amostragem "));
  color(14);
  print(fa_sign);
  color(7);
  print(N_(" 2fn"));
  locate(30, 21);
  color(6);
  print(" <--> ");
  color(7);
  status_line();
  color(6);
  print(" ↑↓");
  color(7);
  locate(17, 80);
  print(N_("t"));
  color(2);
  locate(28, 43);
  print(N_("1/fn"));
  color(3);
  locate(26, 43);
  print(N_("1/fa"));

  int bar[10];
  for (int k = 1; k <= 9; ++k) bar[k] = bar_column(k);

  for (int x = 1; x <= 639; ++x) {
    float r[10];
    for (int k = 1; k <= 9; ++k) {
      r[k] = response(k, x);
      if (show_individual == 1) pset(x, 250.0f - 15.0f * r[k], sample_colour[k]);
    }
    // The axis goes over the points of the columns already drawn.
    line(1, 250, 639, 250, 7);

    float sum = 0;
    for (int k = 1; k <= 9; ++k) sum = sum + r[k];
    pset(x, 250.0f - 15.0f * sum, 15);

    for (int k = 1; k <= 9; ++k) {
      if (x != bar[k]) continue;
      // The bars of samples 5 and 6 carry the dashed marks of one sampling
      // interval down to the "1/fa" label.
      if (k == 5 || k == 6) line(x, 250, x, 410, 3, interval_dash);
      line(x, 250, x, 250.0f - 15.0f * r[k], sample_colour[k]);
    }
  }

  draw_selection();
}

void draw_selection() {
  if (selected > 9) selected = 1;
  if (selected < 1) selected = 9;
  color(7);
  locate(30, 27);
  status_line();
  // The marks stand at the nominal sample positions, one Nyquist interval apart.
  for (int h = 0; h <= 8; ++h) line(70 * h + 40, 430, 70 * h + 40, 440, float(h + 1) == selected ? 15 : 2);
}

}  // namespace pam

void run_pam_reconstruction() {
  using namespace pam;
  screen_mode(ScreenMode::graphics_640x480);
  color(7);
  clear_screen();
  randomize_timer();
  random_levels();
  selected = 4;
  fa_shift = 0;
  draw_full();

  for (;;) {
    const std::string key = inkey();
    if (key.empty()) continue;
    if (key == keys::esc) return;

    if (key == keys::left || key == keys::right) {
      selected = key == keys::left ? selected - 1 : selected + 1;
      draw_selection();
      continue;
    }

    const int k = to_i32(selected);
    if (key == keys::page_up) {
      fa_shift = fa_shift - 0.3f;
      if (fa_shift < -0.3f) fa_shift = -0.3f;
    } else if (key == keys::page_down) {
      fa_shift = fa_shift + 0.3f;
      if (fa_shift > 0.3f) fa_shift = 0.3f;
    } else if (key == keys::ins) {
      show_individual = 1;
    } else if (key == keys::del) {
      show_individual = 0;
    } else if (key == keys::up) {
      level[k] = level[k] + 1;
      if (level[k] > 10) level[k] = 10;
    } else if (key == keys::down) {
      level[k] = level[k] - 1;
      if (level[k] < -10) level[k] = -10;
    } else if (key == "9") {
      random_levels();
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '8') {
      for (int j = 1; j <= 9; ++j) level[j] = examples[key[0] - '0'][j - 1];
    }
    // Every other key changes nothing but still redraws.
    draw_full();
  }
}
