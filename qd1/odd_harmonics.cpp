// SPDX-License-Identifier: GPL-3.0-or-later
// Square wave composed of n odd harmonics.
//
// Each key adds the next odd harmonic n, of amplitude proportional to 1 / n,
// to a running sum, drawn one value per pixel column: step by step the sum
// of sines turns into a square wave (4 / pi times the sum of sin(n t) / n
// over the odd n), with its overshoot at the edges. The sine's argument
// uses 3 for pi, so the 628 columns hold one and a half periods of the
// fundamental (about 419 pixels each), and the square wave tends to about
// 220 pi / 4 = 173 pixels on either side of the axis.
#include "qd1/odd_harmonics.h"

#include <cmath>
#include <string>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace odd_harmonics {

float partial_sum[641];
int16_t pi_int = 3;
int16_t harmonic = 1;

void reset() {
  for (float& s : partial_sum) s = 0;
  pi_int = to_i16(4 * std::atan(1.0f));
  harmonic = 1;
}

void add_harmonic() {
  color(15);
  locate(1, 1);
  print(N_("  Maior harmonico : "));
  print(num(harmonic));
  color(7);
  locate(1, 33);
  print(N_(" Enter=proximo              Esc=Sair"));
  color(15);

  // Amplitude 220 / n pixels; positive values go down the screen.
  const int16_t k = int16_t(pi_int * harmonic);
  for (int x = 1; x <= 628; ++x) {
    const float h = 660.0f * single(std::sin(double(float(x) * float(k) / 200.0f))) / float(k);
    line(x, 20, x, 470, 0);
    pset(x, 250, 15);
    partial_sum[x] = partial_sum[x] + h;
    line(x - 1, partial_sum[x - 1] + 250.0f, x, partial_sum[x] + 250.0f, 15);
  }
  harmonic = int16_t(harmonic + 2);
}

bool wait_next_step() {
  for (;;) {
    const std::string key = wait_key();
    if (key == keys::esc) return false;
    if (harmonic <= last_harmonic) return true;
    beep();
  }
}

}  // namespace odd_harmonics

void run_odd_harmonics() {
  using namespace odd_harmonics;
  screen_mode(ScreenMode::graphics_640x480);
  reset();
  color(15);
  do {
    add_harmonic();
  } while (wait_next_step());
}
