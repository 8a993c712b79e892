// SPDX-License-Identifier: GPL-3.0-or-later
// Effect of the signal-to-noise ratio on the QAM constellation.
//
// The sixteen symbols of a 16-QAM arrive one after the other, each moved
// off its ideal point by a random noise vector of length at most the noise
// radius (uniform over the disc). A received point is drawn white, then
// fades through yellow, cyan, grey and light blue over the next symbols and
// stays for good as a dark blue dot, so a cloud grows around every point of
// the constellation. While the clouds stay inside the decision boundaries
// (dashed, half way between the levels) every symbol is read right. The S/N
// compares the signal's peak, 2.1 level spacings, with the noise radius.
#include "qd1/qam_noise.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "qd1/qam_tables.h"
#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace qam_noise {

int16_t noise_radius = 15;
int16_t delay_factor = 10;
float trail_x[6], trail_y[6];

namespace {

// The original waited 1001 (f + 1) empty iterations after each symbol, f the
// delay factor. They run here at a quarter of the framework's counting loop
// rate: a symbol every 44 ms at the entry factor 10, about 23 a second, so
// each arrival and its fading trail can be followed and the clouds fill in
// within seconds; Right twice gives about 80 a second, Left ten times one
// symbol in 32 s.
constexpr double loop_slow_down = 4;

constexpr uint16_t grid_style = 0x000F;      // 0000000000001111
constexpr uint16_t boundary_style = 0x00FF;  // 0000000011111111

// A disc: the circle, then filled from its centre up to it.
void disc(float x, float y, float r, int colour) {
  circle(x, y, r, colour);
  flood_fill(x, y, colour);
}

}  // namespace

void reset() {
  noise_radius = 15;
  delay_factor = 10;
  for (int k = 1; k <= 5; ++k) {
    trail_x[k] = cx;
    trail_y[k] = cy;
  }
}

float signal_to_noise(int16_t radius) {
  return 8.68f * single(std::log(double(peak / float(radius)))) + 10.0f;
}

void draw_cycle_start() {
  color(15);
  locate(5, 63);
  print(N_("S/N = "));
  print(picture("##.#", signal_to_noise(noise_radius)));
  print(N_(" dB"));
  color(7);
  locate(22, 63);
  print(N_("↑ ↓ Ruido"));
  locate(24, 63);
  print(N_("<- -> velocidade"));

  for (int i = 1; i <= 4; ++i) {
    line(cx - 2 * dx, y0 + float(i) * dy, cx + 2 * dx, y0 + float(i) * dy, 7, grid_style);
    line(x0 + float(i) * dx, cy - 2 * dy, x0 + float(i) * dx, cy + 2 * dy, 7, grid_style);
  }
  for (int i = 3; i <= 7; i += 2) {
    line(cx - 2 * dx, y0 + float(i) * dy / 2, cx + 2 * dx, y0 + float(i) * dy / 2, 2, boundary_style);
    line(x0 + float(i) * dx / 2, cy - 2 * dy, x0 + float(i) * dx / 2, cy + 2 * dy, 2, boundary_style);
  }
}

int16_t ideal_x(int n) { return to_i16(x0 + dx * float(qam::i_level[n])); }
int16_t ideal_y(int n) { return to_i16(y0 + dy * float(qam::q_level[n])); }

void receive_symbol(int n) {
  // A noise vector uniform over the unit disc, by rejection from the square.
  float u, w;
  do {
    u = 2 * rnd() - 1;
    w = 2 * rnd() - 1;
  } while (u * u + w * w > 1);
  const float x = float(ideal_x(n)) + float(noise_radius) * w;
  const float y = float(ideal_y(n)) + float(noise_radius) * u;

  disc(x, y, 3, 15);
  // The trail fades; the oldest point keeps its dark blue disc for good.
  disc(trail_x[1], trail_y[1], 3, 14);
  disc(trail_x[2], trail_y[2], 3, 11);
  disc(trail_x[3], trail_y[3], 3, 7);
  circle(trail_x[4], trail_y[4], 3, 0);
  disc(trail_x[4], trail_y[4], 2, 9);
  disc(trail_x[5], trail_y[5], 2, 1);
  for (int k = 5; k >= 2; --k) {
    trail_x[k] = trail_x[k - 1];
    trail_y[k] = trail_y[k - 1];
  }
  trail_x[1] = x;
  trail_y[1] = y;
}

void draw_noise_circle(int n) { circle(ideal_x(n), ideal_y(n), noise_radius, 8); }

void apply_key(const std::string& key, int n) {
  if (key == keys::up || key == keys::down) {
    const int16_t radius =
        key == keys::up ? to_i16(float(noise_radius) * 1.5f) : to_i16(float(noise_radius) / 1.5f);
    // The radius has no bound of its own: past about 2090 pixels the S/N
    // falls below -9.9 dB and no longer fits its field (and a few more
    // presses would leave the 16-bit range). Up stops at the last radius
    // that fits.
    if (picture("##.#", signal_to_noise(radius)).front() == '%') {
      beep();
      return;
    }
    clear_screen();
    noise_radius = radius;
    draw_noise_circle(n);
  } else if (key == keys::left) {
    delay_factor = int16_t(std::min(2 * delay_factor, 8000));
  } else if (key == keys::right) {
    delay_factor = int16_t(std::max<int>(to_i16(float(delay_factor) / 2.0f), 2));
  }
}

}  // namespace qam_noise

void run_qam_noise() {
  using namespace qam_noise;
  screen_mode(ScreenMode::graphics_640x480);
  reset();
  for (;;) {
    draw_cycle_start();
    randomize_timer();
    for (int n = 1; n <= 16; ++n) {
      receive_symbol(n);
      delay_loop(1001.0 * (delay_factor + 1) * loop_slow_down);
      const std::string key = inkey();
      if (key == keys::esc) return;
      apply_key(key, n);
      draw_noise_circle(n);
    }
  }
}
