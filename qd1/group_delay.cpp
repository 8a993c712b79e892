// SPDX-License-Identifier: GPL-3.0-or-later
// Effect of group delay on the transmission of symbols.
//
// A symbol, a sine burst, enters the channel (top trace, zero line y = 120)
// and leaves it (bottom trace, zero line y = 360) 80 pixels later, its
// envelope smoothed by a first-order lag: e <- e + lag (h - e) per pixel, so
// the envelope rises and falls exponentially and a short burst never reaches
// full amplitude. The carrier is not delayed: both traces use the sine of
// the same column, so only the envelope moves (group delay, not phase
// delay). The arrow runs from the start of the input burst to the column
// where the output envelope reaches half its final value.
#include "qd1/group_delay.h"

#include <cmath>
#include <string>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

int16_t delay_mark(float lag) { return to_i16(160.0f + 0.68f / lag); }

void draw_group_delay(const GroupDelay& g) {
  float input_prev = 0, output_prev = 0, envelope = 0;
  color(15);
  const int16_t mark = delay_mark(g.lag);
  for (int x = 1; x <= 637; ++x) {
    line(x, 20, x, 460, 0);

    // Dotted zero lines of both traces, and 50 and 100 pixels around the
    // output's.
    if (x % 3 == 0) {
      pset(x, 120, 7);
      pset(x, 360, 7);
      pset(x, 310, 2);
      pset(x, 410, 2);
      pset(x, 260, 3);
      pset(x, 460, 3);
    }

    const float gate = 80 < x && float(x) < 80.0f + g.burst_len ? 100 : 0;
    const float carrier = sin_single(float(x) * 6.283f / g.carrier_period);
    const float input = carrier * gate;
    line(x, 120.0f - input_prev, x, 120.0f - input, text_colour());
    input_prev = input;

    // The channel: the gate delayed by 80 pixels, through the lag.
    const float delayed_gate = 160 < x && float(x) < 160.0f + g.burst_len ? 100 : 0;
    const float e = (delayed_gate - envelope) * g.lag + envelope;
    line(mark, 235, mark, 310, 2);
    line(x, 360.0f - envelope, x, 360.0f - e, 8);
    envelope = e;

    const float output = e * carrier;
    line(x, 360.0f - output_prev, x, 360.0f - output, text_colour());
    output_prev = output;

    // The group-delay arrow, redrawn over the columns already erased.
    line(80, 120, 80, 245, 2);
    line(80, 240, mark, 240, 13);
    line(80, 240, 85, 243, 13);
    line(80, 240, 85, 237, 13);
    line(mark, 240, mark - 5, 243, 13);
    line(mark, 240, mark - 5, 237, 13);
  }
}

void group_delay_key(GroupDelay& g, const std::string& key) {
  if (key == keys::down) {  // less delay
    g.lag = g.lag * 2;
    if (g.lag > 0.6f) g.lag = 1;
  }
  if (key == keys::up) {  // more delay
    g.lag = g.lag / 2;
    if (g.lag < 0.005f) g.lag = 0.005f;
  }
  if (key == keys::left) {
    g.burst_len = g.burst_len - g.carrier_period;
    if (g.burst_len < g.carrier_period) g.burst_len = g.carrier_period;
  }
  if (key == keys::right) {
    g.burst_len = g.burst_len + g.carrier_period;
    if (g.burst_len > 320) g.burst_len = 320;
  }
  if (key == keys::page_down) {
    g.carrier_period = g.carrier_period * 2;
    if (g.carrier_period > 80) g.carrier_period = 80;
  }
  if (key == keys::page_up) {
    g.carrier_period = g.carrier_period / 2;
    if (g.carrier_period < 20) g.carrier_period = 20;
  }
  if (g.burst_len < g.carrier_period) g.burst_len = g.carrier_period;
}

void run_group_delay() {
  screen_mode(ScreenMode::graphics_640x480);
  locate(30, 58);
  color(13);
  print(N_("Retardo de grupo : (↑↓)"));
  color(7);
  locate(1, 2);
  print(N_("entrada"));
  locate(1, 45);
  print(N_("Duração : <- -> , freq. : Pup/Pdn"));
  locate(30, 2);
  print(N_("saida do canal"));
  GroupDelay g = group_delay_entry;
  for (;;) {
    draw_group_delay(g);
    const std::string key = wait_key();
    if (key == keys::esc) return;
    group_delay_key(g, key);
  }
}
