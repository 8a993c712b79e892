// SPDX-License-Identifier: GPL-3.0-or-later
// Phase jitter on a sine wave.
//
// One cycle of a sine is drawn again and again, each frame with a new
// random phase offset, as a scope would show a signal whose phase trembles.
// A marker shows where the zero crossing in the middle of the cycle falls
// in this frame; under it the marker positions of the last 50 frames run
// downwards in time, a trace of the jitter itself. 50 pixels of the screen
// are one radian, so the offset of the marker in pixels is 50 times the
// phase offset.
#include "qd1/phase_jitter.h"

#include <cmath>
#include <string>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace phase_jitter {

float jitter_div = 2.5f;
float jitter;
float shift;
float history[51];

namespace {

// Every frame is shown for 6 displayed frames: ten random phases a second,
// so the sine is seen to tremble and the history, 50 frames long, holds the
// last five seconds.
constexpr int frames_per_phase = 6;

// The sine's value at the last column of the previous frame: where the next
// frame's curve starts.
float last_v;

}  // namespace

void reset() {
  for (float& h : history) h = 0;
  jitter_div = 2.5f;
}

void new_jitter() {
  const float r1 = rnd();
  const float r2 = rnd();
  jitter = r1 * (r2 - 0.5f) / jitter_div;
  if (std::fabs(jitter) < 0.001f) jitter = 0;
  shift = float(floor_int(-50.0f * jitter));
}

void draw_frame() {
  // One cycle (315 / 50 is about 2 pi), column by column over the old one;
  // without jitter its middle zero crossing lies near x = 308.
  float previous_x = 151, previous_v = last_v;
  for (int i = 1; i <= 315; ++i) {
    const float x = float(i + 150);
    line(x, 20, x, 300, 0);
    const float v = 120.0f * single(std::sin(double(float(i) / 50.0f + jitter)));
    line(previous_x, 151.0f - previous_v, x, 151.0f - v, 10);
    previous_x = x;
    previous_v = v;
    line(151, 20, 151, 280, 7);
    if (i == 158) line(308, 145, 308, 450, 7);
    line(140, 151, 475, 151, 7);
  }
  last_v = previous_v;

  // The zero crossing of this frame, and the reference without jitter.
  line(308 + shift, 150, 308 + shift, 300, 2);
  line(308, 145, 308, 475, 7);

  // The history, three rows a frame, newest at the top.
  history[0] = shift;
  const int colour = text_colour();
  for (int i = 1; i <= 50; ++i) {
    const int y = 3 * i + 300;
    fill_box(200, y - 1, 420, y + 1, 0);
    line(308, y - 1, 308, y + 1, 7);
    line(history[i - 1] + 308, y - 2, history[i] + 308, y, colour);
  }
  line(200, 301, 420, 301, 7);
  for (int i = 50; i >= 1; --i) history[i] = history[i - 1];
}

float divisor_after_key(float divisor, const std::string& key) {
  if (key == keys::up) {
    divisor = divisor / 2;
    if (divisor > 100) divisor = 10;
  }
  if (divisor < 0.312f) divisor = 0.312f;
  if (key == keys::down) {
    divisor = divisor * 2;
    if (divisor > 10) divisor = 500;
  }
  return divisor;
}

void draw_texts() {
  // The jitter spans at most 1 / jitter_div radians peak to peak (57.3 /
  // jitter_div degrees); the figure is 50 / jitter_div, the marker's range in
  // pixels.
  locate(22, 54);
  print(N_("Amplitude do jitter ="));
  print(num(floor_int(50.0f / jitter_div)));
  color(7);
  locate(24, 56);
  print(N_("(graus pico a pico)"));
  locate(26, 64);
  print("↓↑");
  locate(10, 60);
  print_line(N_("> t"));
  locate(30, 39);
  print(N_("↓ t"));
  color(15);
}

}  // namespace phase_jitter

void run_phase_jitter() {
  using namespace phase_jitter;
  screen_mode(ScreenMode::graphics_640x480);
  reset();
  for (;;) {
    new_jitter();
    draw_frame();
    const std::string key = inkey();
    jitter_div = divisor_after_key(jitter_div, key);
    draw_texts();
    if (key == keys::esc) return;
    for (int f = 0; f < frames_per_phase; ++f) wait_frame();
  }
}
