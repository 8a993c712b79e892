// SPDX-License-Identifier: GPL-3.0-or-later
// QAM principle and the test-tone to QAM signal ratio.
//
// A fixed sequence of twenty 4-bit symbols of a 16-QAM is sent over and
// over. Each symbol is seen four ways at once: the Q baseband signal as a
// horizontal staircase at the upper left, the I signal as a vertical
// staircase at the bottom (both slide one symbol per step), a point and its
// vector on the 4 x 4 constellation grid, and the modulated carrier at the
// right, whose amplitude (one of three rings) and phase (one of twelve)
// carry the four bits, printed under it. Nothing is cleared during the
// animation: each moving element is erased by drawing it again in colour 0,
// so every visited point keeps a small yellow mark.
//
// The ratio screen compares, for equal peaks, the RMS value of a test tone
// with that of a random signal of QAM-like symbols (random amplitude and
// phase per symbol), and prints their ratio in dB.
#include "qd1/qam_principle.h"

#include <cmath>
#include <string>

#include "qd1/qam_tables.h"
#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;
using namespace qam;

namespace qam_principle {

float delay_factor = 8000;
int16_t sym = 16;
float q[5], p[5];

namespace {

// The original waited n x 400 empty iterations per sub-step, n the delay
// factor. Those iterations run here 80 times as fast as the framework's
// counting loop: a sub-step lasts n x 5 microseconds, 40 ms at the entry
// factor 8000, so a symbol takes 2 s, time to read its bits and follow its
// point; each Up halves that.
constexpr double loop_speed_up = 80;

// The random signal of the ratio screen stays this long: three passes a
// second, so each printed ratio can be read and the RMS line is seen to move.
constexpr double ratio_hold_seconds = 1.0 / 3.0;

// Amplitude, phase and last value of the random signal's current symbol:
// they carry over from one pass to the next.
float symbol_amplitude, symbol_phase, signal_value;


void q_staircase(int colour) {
  line(5, q[1], 55, q[1], colour);
  line(55, q[2], 105, q[2], colour);
  line(105, q[3], 155, q[3], colour);
  line(155, q[4], 205, q[4], colour);
  line(5, q[0], 5, q[1], colour);
  line(55, q[1], 55, q[2], colour);
  line(105, q[2], 105, q[3], colour);
  line(155, q[3], 155, q[4], colour);
}

void i_staircase(int colour) {
  line(p[1], 440, p[1], 390, colour);
  line(p[2], 390, p[2], 340, colour);
  line(p[3], 340, p[3], 290, colour);
  line(p[4], 290, p[4], 240, colour);
  line(p[1], 390, p[2], 390, colour);
  line(p[2], 340, p[3], 340, colour);
  line(p[3], 290, p[4], 290, colour);
}

// The ratio screen, endless until Esc.
void run_ratio_screen() {
  draw_ratio_screen();
  float rms_line_y = 200;
  for (;;) {
    ratio_pass(rms_line_y);
    if (inkey() == keys::esc) return;
    pause_seconds(ratio_hold_seconds);
  }
}

}  // namespace

void draw_static_screen() {
  screen_mode(ScreenMode::graphics_640x480);
  delay_factor = 8000;
  for (int i = 1; i <= 4; ++i) {
    line(cx - 2 * dx, y0 + float(i) * dy, cx + 2 * dx, y0 + float(i) * dy, 5);
    line(x0 + float(i) * dx, cy - 2 * dy, x0 + float(i) * dx, cy + 2 * dy, 5);
  }

  color(7);
  locate(1, 9);
  print(N_("Sinal Q"));
  locate(1, 33);
  print(N_("Constelação"));
  locate(1, 55);
  print(N_("Portadora modulada"));
  locate(30, 35);
  print(N_("Sinal I"));
  color(14);
  locate(24, 60);
  print(N_("Modulação QAM"));
  // The Gray pairs of the Q levels beside the grid rows, of the I levels
  // under its columns.
  color(2);
  const struct {
    int row;
    const char* pair;
  } q_pairs[] = {{4, "00"}, {7, "01"}, {10, "11"}, {13, "10"}};
  for (const auto& l : q_pairs) {
    locate(l.row, 27);
    print(l.pair);
  }
  locate(15, 30);
  print("00   01    11   10");

  box(450, 360, 600, 390, 11);
  box(25, 360, 180, 422, 7);
  color(7);
  locate(24, 5);
  print(N_(" ↑↓ = velocidade"));
  locate(26, 5);
  print(N_("Enter=rel.TT/sinal"));
  color(15);
}

void start_symbols() {
  for (int j = 1; j <= 4; ++j) {
    q[j] = cy;
    p[j] = cx;
  }
}

void draw_symbol(int16_t step) {
  // 1. Erase the previous picture; the previous point keeps a yellow mark.
  q_staircase(0);
  i_staircase(0);
  line(cx, cy, p[4], q[4], 0);
  circle(p[4], q[4], 2, 0);
  circle(p[4], q[4], 1, 14);

  // 2. Levels of symbols step to step + 4.
  for (int j = 0; j <= 4; ++j) {
    q[j] = y0 + dy * float(q_level[step + j]);
    p[j] = x0 + dx * float(i_level[step + j]);
  }

  // 3, 4. Both staircases in the current colour.
  const int colour = text_colour();
  q_staircase(colour);
  i_staircase(colour);

  // 5. The current point, symbol step + 4, and its vector.
  circle(p[4], q[4], 2, 14);
  line(cx, cy, p[4], q[4], 14);

  // 6. Two carrier cycles of each of symbols step + 4 to step + 7, counted
  // cyclically: the current symbol first, then those sent before it.
  for (int x = 410; x <= 610; ++x) line(x, 30, x, 235, 0);
  pset(410, cy - carrier_table[25 * step + 75]);
  int c = 0;
  for (int n = 0; n <= 3; ++n) {
    const int first = 25 * ((n + step + 3) % symbols);
    for (int twice = 0; twice < 2; ++twice)
      for (int o = 0; o <= 24; ++o) {
        line_to(411 + c, cy - carrier_table[first + o], 14);
        ++c;
      }
  }

  // 7. Their bit patterns, in the same order.
  locate(17, 53);
  color(11);
  for (int i = 1; i <= 4; ++i) {
    int b = i + step + 3;
    if (b > symbols) b -= symbols;
    print(symbol_bits[b]);
    print("  ");
  }
  color(15);
}

void slide_edges(int i) {
  // Each vertical edge of the Q staircase moves one pixel right, leaving
  // the new level behind it.
  const int colour = text_colour();
  for (int k = 0; k < 4; ++k) {
    const int x = 5 + 50 * k;
    line(i + x, q[k], i + x, q[k + 1], colour);
    line(i - 1 + x, q[k], i - 1 + x, q[k + 1], 0);
    pset(i - 1 + x, q[k]);
  }
  // Each horizontal edge of the I staircase moves one pixel up.
  for (int k = 0; k < 4; ++k) {
    const int y = 440 - 50 * k;
    line(p[k], y - i, p[k + 1], y - i, colour);
    line(p[k], y - i + 1, p[k + 1], y - i + 1, 0);
    pset(p[k], y + 1 - i);
  }
}

void draw_axes() {
  line(1, cy, 638, cy, 3);
  line(cx, 33, cx, 450, 3);
}

void clean_up() {
  line(205, y0, 205, y0 + 4 * dy, 0);
  line(x0 + dx, 240, x0 + 4 * dx, 240, 0);
}

float speed_after_key(float factor, const std::string& key) {
  if (key == keys::up) {
    factor = factor / 2;
    if (factor < 2) factor = 1;
  } else if (key == keys::down) {
    factor = factor * 2;
    if (factor > 8000) factor = 8000;
  }
  return factor;
}

void draw_ratio_screen() {
  screen_mode(ScreenMode::graphics_640x480);
  randomize_timer();
  locate(2, 17);
  color(10);
  print(N_("Relacao "));
  color(14);
  print(N_("Tom de teste "));
  color(15);
  print("/");
  color(11);
  print(N_(" sinal modulado QAM (16)"));
  locate(28, 23);
  color(3);
  print(N_("(para sinais com mesmo valor de pico)"));
  locate(8, 37);
  color(14);
  print(N_("Veff T.teste"));
  locate(14, 39);
  color(11);
  print(N_("Veff sinal"));

  // The peak lines, 150 pixels either side of the axis.
  line(1, 89, 640, 89, 3);
  line(1, 391, 640, 391, 3);
  // Eight cycles of the test tone, peak 150, from x = 400 to 599, and its
  // RMS level 107 pixels above the axis (150 / sqrt 2 is 106.1).
  pset(400, 240);
  for (int n = 0; n <= 1; ++n)
    for (int i = 0; i <= 99; ++i)
      line_to(float(400 + i + 100 * n), 240.0f - 150.0f * sin_single(float(i) * 6.283f / 25.0f), 14);
  line(280, 133, 440, 133, 14);
}

float ratio_pass(float& rms_line_y) {
  // Seven symbols of 35 columns, each of random amplitude (10 to 150) and
  // phase, drawn column by column over the previous signal.
  float sum = 0;
  for (int i = 30; i <= 260; ++i) {
    line(i, 90, i, 390, 0);
    line(10, 240, 630, 240, 7);
    if (i % 35 == 0) {
      symbol_amplitude = 140.0f * rnd() + 10.0f;
      symbol_phase = 6.0f * rnd();
      sum = sum + symbol_amplitude * symbol_amplitude;
    }
    const float v = symbol_amplitude * sin_single(float(i) / 4.0f + symbol_phase);
    line(i, 240.0f - signal_value, i, 240.0f - v, 11);
    signal_value = v;
  }

  // The mean square is taken over 20, not over the seven symbols drawn.
  const float rms = std::sqrt(sum / 20.0f);
  const float ratio = 20.0f * single(std::log(double(100.0f / rms))) / 2.3f;
  locate(11, 39);
  color(13);
  print(picture("##.#", ratio) + tr(N_(" dB")));

  // The signal's RMS line, and the line that joins it to the tone's.
  const float y = 240.0f - rms;
  line(240, rms_line_y, 300, rms_line_y, 0);
  line(200, y, 300, y, 11);
  line(290, 134, 290, rms_line_y, 0);
  line(290, 134, 290, y, 7);
  rms_line_y = y;
  return ratio;
}

}  // namespace qam_principle

void run_qam_principle() {
  using namespace qam_principle;
  draw_static_screen();
  start_symbols();
  for (;;) {
    for (sym = 16; sym >= 1; --sym) {
      draw_symbol(sym);
      for (int i = 1; i <= sub_steps; ++i) {
        slide_edges(i);
        const std::string key = inkey();
        if (key == keys::esc) return;
        if (key == keys::enter) {
          run_ratio_screen();
          return;
        }
        delay_factor = speed_after_key(delay_factor, key);
        draw_axes();
        delay_loop(double(to_i32(delay_factor)) * 400.0 / loop_speed_up);
      }
      clean_up();
    }
  }
}
