// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum and waveform of a rectangular pulse train.
//
// Pulses of duration t repeat with period T. The spectrum of such a train
// is a comb of lines 1/T apart whose heights follow |sin x / x|, the
// spectrum of one pulse, with its first null at 1/t: shortening the pulse
// widens the envelope, lengthening the period packs the lines closer. When
// T/t is a whole number n, every n-th line falls on a null.
//
// Screen geometry: the spectrum runs along y = 290 at 10 Hz per pixel, 120
// pixels per unit (the envelope starts at 2, y = 50); the pulse train at the
// top, 100 pixels per ms from x = 100, pulses at y = 5 and gaps at y = 20.
#include "qd1/pulse_train.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

const float pi = 4.0f * std::atan(1.0f);

// Single-precision sine, correctly rounded from double.

}  // namespace

void draw_pulse_train(PulseTrain& p) {
  const float w = 2000.0f * pi / p.inv_t;  // 2 pi t, t in ms
  const float t = 0.5f * w / pi;            // pulse duration, ms
  const float period = 100.0f / p.line_step;  // T, ms
  const int16_t f = to_i16(10.0f * p.line_step);
  const int32_t step = to_i32(p.line_step);

  // Spectrum, column by column: the envelope as points, and a spectral line
  // every line_step columns (one column to the left of its point).
  for (int x = 1; x <= 639; ++x) {
    line(x, 1, x, 349, 0);
    const float u = float(x) * w / 400.0f;
    const float a = std::fabs(sin_single(2.0f * u) / u);
    pset(x, 290.0f - 120.0f * a, 13);
    if (x % step == 0) line(x - 1, 290, x - 1, 290.0f - 120.0f * a, 14);
  }

  line(0, 290, 639, 290, 7);
  color(7);
  locate(21, 1);
  print("0");
  locate(20, 80);
  print(N_("f"));

  // The first null, labelled while it is on the screen (x = inv_t / 10).
  if (w > 1.03f) {
    color(13);
    locate(20, to_i32(78.0f / w));
    print(N_("1/t"));
    locate(21, to_i32(78.0f / w - 2.0f));
    print(picture("####", p.inv_t) + tr(N_(" Hz")));
  }

  // Five periods of the pulse train, as far as x = 620.
  bool stop = false;
  for (int k = 0; k <= 4 && !stop; ++k) {
    const int32_t pixels = to_i32(100.0f * period);
    for (int32_t i = 0; i <= pixels; ++i) {
      const float x = float(i) + 100.0f + 100.0f * float(k) * period;
      if (x > 620.0f) {
        stop = true;
        break;
      }
      pset(x, float(i) < 100.0f * t ? 5 : 20, 15);
    }
  }

  locate(3, 14);
  color(13);
  print(N_("duracao t="));
  print(picture("#.##", t) + tr(N_(" ms")));
  color(14);
  print(N_("        periodo T="));
  print(picture("##.##", period) + tr(N_(" ms")));
  color(11);
  print(N_("        T/t="));
  print(picture("###.##", period / t));

  color(7);
  locate(2, 80);
  print(N_("t"));
  line(90, 21, 630, 21, 7);
  line(99, 2, 99, 25, 7);

  locate(25, 3);
  color(14);
  print(N_("1/T = f ="));
  print(num(f));
  print(N_("Hz "));
  color(7);
  print(N_("= distancia entre raias : <- -> "));
  locate(25, 70);
  color(13);
  print(N_("1/t : ↑↓"));

  p.inv_t_inc = 100;
  if (p.inv_t > 3900) p.inv_t_inc = 500;
  if (p.inv_t > 9900) p.inv_t_inc = 5000;
}

void pulse_train_key(PulseTrain& p, const std::string& key) {
  if (key == keys::up) {
    p.inv_t = p.inv_t + p.inv_t_inc;
    if (p.inv_t > 50000) p.inv_t = 50000;
  }
  if (key == keys::down) p.inv_t = p.inv_t - p.inv_t_inc;
  if (key == keys::left) {
    p.line_step = p.line_step - p.line_step_inc;
    if (p.line_step < 11) p.line_step_inc = 1;
    if (p.line_step < 1) p.line_step = 1;
  }
  if (key == keys::right) {
    p.line_step = p.line_step + p.line_step_inc;
    if (p.line_step > 9) p.line_step_inc = 10;
    if (p.line_step > 100) p.line_step = 100;
  }
  // The pulse never lasts longer than the period.
  if (10.0f * p.line_step > p.inv_t) p.inv_t = 10.0f * p.line_step;
  if (p.inv_t < 500) p.inv_t = 500;
}

void run_pulse_train() {
  screen_mode(ScreenMode::graphics_640x480);
  PulseTrain p = pulse_train_entry;
  // The spectrum's vertical axis, in the colour the menu left; never redrawn.
  line(0, 5, 0, 300, text_colour());
  for (;;) {
    draw_pulse_train(p);
    const std::string key = wait_key();
    if (key == keys::esc) return;
    pulse_train_key(p, key);
  }
}
