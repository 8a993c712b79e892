// SPDX-License-Identifier: GPL-3.0-or-later
// Raised-cosine (Nyquist) low-pass filter: impulse and amplitude responses.
//
// The amplitude response of bandwidth B and roll-off r is flat up to
// B(1 - r), falls along a half cosine through 1/2 at B and reaches zero at
// B(1 + r). Its impulse response is the ideal filter's sin(u)/u times
// cos(r u) / (1 - (2 r u / pi)^2): the zero crossings stay 1/2B apart
// whatever r is, and a larger r makes the tails die out faster. With r = 0
// the filter is the ideal low-pass, a rectangle with a vertical edge.
//
// Screen geometry: the impulse response across the screen, time
// u = 0.0397 x - 3 pi (u = 0 at x = 237.4, the dashed line at 238; one zero
// crossing interval about 79 pixels), 350 pixels per unit above the axis at
// y = 350. The amplitude panel at the upper right: origin (350, 220), B at
// 125 pixels along the frequency axis, amplitude 1 at y = 20.
#include "raised_cosine.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace raised_cosine {

namespace {

// The value of pi of this model, held in single precision.
constexpr float pi_approx = 3.14159f;
constexpr float pi_sq = pi_approx * pi_approx;
constexpr int16_t band_px = 125;  // B on the panel's frequency axis
constexpr float panel_x = 350;    // the panel's frequency origin

constexpr uint16_t dashed = 0x3333;


// The ticks one zero-crossing interval apart, on the time axis.
void draw_ticks() {
  for (int x = 1; x <= 640; x += 79) line(x, 380, x, 320, 7, dashed);
}

void draw_key_line() {
  locate(30, 6);
  color(7);
  print(N_("Respostas "));
  color(10);
  print(N_("impulsional "));
  color(7);
  print(N_("e de "));
  color(14);
  print(N_("amplitude "));
  color(7);
  print(N_("do filtro com "));
  color(13);
  print(N_("roll-off =       "));
  color(7);
  print("(↑↓)");
}

void draw_panel_frame() {
  line(350, 10, 350, 230, 7);
  line(340, 220, 620, 220, 7);
  line(475, 222, 475, 18, 8, dashed);  // f = B
  color(14);
  locate(15, 43);
  print("0");
  locate(15, 60);
  print(N_("B"));
  locate(15, 75);
  print(N_("2B"));
  locate(15, 80);
  print(N_("f"));
  locate(2, 43);
  print("1");
  color(2);
  locate(20, 63);
  print(N_("1/2B"));
  line(475, 325, 554, 325, 2);  // the interval itself, under its label
}

// Passband at level 1, the half-cosine transition (its sine runs from -1 to
// 1 across the band: 0.0125 is close to pi / 250) and the stopband at 0.
// A frequency right on a band edge draws nothing.
void draw_amplitude_response(float r) {
  const float pass_edge = float(band_px) * (1.0f - r);
  const float stop_edge = float(band_px) * (1.0f + r);
  float curve_prev = 200;
  for (int i = 0; i <= 250; ++i) {
    const float f = float(i);
    if (pass_edge > f) pset(panel_x + f, 20, 14);
    if (pass_edge < f && f < stop_edge) {
      const float height = (1.0f - sin_single((f - float(band_px)) * 0.0125f / r)) * 100.0f;
      line(349.0f + f, 220.0f - curve_prev, 350.0f + f, 220.0f - height, 14);
      curve_prev = height;
    }
    if (stop_edge < f) pset(panel_x + f, 220, 14);
    if (r == 0 && f == float(band_px)) line(475, 20, 475, 220, 14);  // the ideal filter's edge
  }
}

void draw_impulse_response(float r) {
  pset(1, 350, 10);
  for (int x = 1; x <= 639; ++x) {
    const float u = 0.0397f * float(x) - 3.0f * pi_approx;
    line_to(x, 350.0f - 350.0f * impulse_response(r, u), 10);
  }
}

}  // namespace

float impulse_response(float r, float u) {
  const float s = u == 0 ? 1.0f : sin_single(u) / u;
  const float denominator = 1.0f - 4.0f * r * r * u * u / pi_sq;
  // Where r u = pi / 2 the cosine and the denominator vanish together and
  // the factor tends to pi / 4. With 3.14159 in the denominator and the
  // true pi in the cosine they do not vanish at quite the same point, so
  // right beside it the quotient would blow up: the limit is taken there.
  // No roll-off step comes that close (the nearest is 3.3E-4, at r = 0.1).
  if (std::fabs(denominator) < 1.0e-4f) return pi_approx / 4.0f * s;
  return cos_single(r * u) / denominator * s;
}

void draw(float r) {
  clear_screen();
  line(0, 350, 639, 350, 7);
  draw_ticks();
  line(238, 0, 238, 320, 7, dashed);  // u = 0
  draw_key_line();
  locate(22, 80);
  color(10);
  print(N_("t"));
  draw_panel_frame();
  draw_amplitude_response(r);
  draw_impulse_response(r);
  draw_ticks();  // again, over the curve
  locate(30, 68);
  color(13);
  print(picture("#.#", r));
}

}  // namespace raised_cosine

void run_raised_cosine() {
  screen_mode(ScreenMode::graphics_640x480);
  float roll_off = 0;
  for (;;) {
    raised_cosine::draw(roll_off);
    const std::string key = wait_key();
    if (key == keys::esc) return;
    // In single precision 0.2 reached from 1.0 lies just below 0.2: the
    // next step falls below 0.1 and is set to 0, so going down skips 0.1.
    if (key == keys::up) {
      roll_off = roll_off + 0.1f;
      if (roll_off > 1) roll_off = 1;
    } else if (key == keys::down) {
      roll_off = roll_off - 0.1f;
      if (roll_off < 0.1f) roll_off = 0;
    }
  }
}
