// SPDX-License-Identifier: GPL-3.0-or-later
// Signal-to-noise ratio for equal peak values.
//
// A sine and a random noise are drawn between the same two peak lines, 150
// pixels either side of the axis y = 240. The sine's RMS value is its peak
// over sqrt 2, 106 pixels; the noise is mostly small, with a peaky middle
// sample (150 a^3) that reaches the peak lines only rarely, so its RMS value
// is far smaller: for equal peaks the sine carries about 10 dB more power.
// Each pass draws a new noise and prints the ratio of the two RMS values.
#include "qd1/signal_noise_peak.h"

#include <cmath>
#include <string>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

// Every noise picture stays this long on the screen: three a second, so
// the class sees the noise and its RMS line change and can still read each
// printed ratio.
constexpr double noise_hold_seconds = 1.0 / 3.0;


}  // namespace

namespace signal_noise_peak {

void draw_static_part() {
  locate(2, 33);
  color(13);
  print(N_("Relacao sinal/ruido  "));
  locate(28, 20);
  color(3);
  print_line(N_("(para sinal e ruido com mesmo valor de pico)"));
  locate(29, 10);
  color(7);
  print(N_("( considerando picos de ruido com duracao maior que 0,1% do tempo.)"));
  locate(8, 37);
  color(14);
  print(N_("Veff sinal"));
  locate(14, 39);
  color(11);
  print(N_("Veff ruido"));

  line(1, 89, 640, 89, 3);
  line(1, 391, 640, 391, 3);

  // Two cycles of the sine, peak 150, from x = 400 to 599.
  pset(400, 240);
  for (int n = 0; n <= 1; ++n)
    for (int i = 0; i <= 99; ++i)
      line_to(float(400 + i + 100 * n), 240.0f - 150.0f * sin_single(float(i) * 6.283f / 100.0f), 14);
  line(280, 133, 440, 133, 14);  // its RMS value, 107 pixels above the axis
}

std::optional<float> ratio_db(float noise_rms) {
  if (!(noise_rms > 0)) return std::nullopt;
  return 20.0f * single(std::log(double(106.0f / noise_rms))) / 2.3f;
}

float noise_pass(float& rms_line_y) {
  float previous_y = 240;
  float sum = 0;
  // 36 strips of three samples, erased and drawn one after the other.
  for (int x = 30; x <= 240; x += 6) {
    fill_box(x, 90, x + 5, 390, 0);
    line(639, 240, 0, 240, 7);
    float s[3];
    for (int k = 0; k < 3; ++k) {
      const float a = 2.0f * rnd() - 1.0f;
      s[k] = k == 1 ? 150.0f * (a * a * a) : 50.0f * a;
      sum = sum + s[k] * s[k];
    }
    line(x, previous_y, x, 240.0f - s[0], 11);
    line_to(x + 2, 240.0f - s[1], 11);
    line_to(x + 4, 240.0f - s[2], 11);
    previous_y = 240.0f - s[2];
  }

  // The mean square is taken over 160, not over the 108 samples drawn.
  const float rms = std::sqrt(sum / 160.0f);
  if (const std::optional<float> ratio = ratio_db(rms)) {
    locate(11, 39);
    color(13);
    print(picture("##.#", *ratio) + tr(N_(" dB")));
  }

  // The noise's RMS line, and the line that joins it to the sine's.
  const float y = 240.0f - rms;
  line(240, rms_line_y, 300, rms_line_y, 0);
  line(200, y, 300, y, 11);
  line(290, 134, 290, rms_line_y, 0);
  line(290, 134, 290, y, 7);
  rms_line_y = y;
  return rms;
}

}  // namespace signal_noise_peak

void run_signal_noise_peak() {
  using namespace signal_noise_peak;
  screen_mode(ScreenMode::graphics_640x480);
  randomize_timer();
  draw_static_part();
  float rms_line_y = 200;
  for (;;) {
    noise_pass(rms_line_y);
    if (inkey() == keys::esc) {
      screen_mode(ScreenMode::text_80x25);
      return;
    }
    pause_seconds(noise_hold_seconds);
  }
}
