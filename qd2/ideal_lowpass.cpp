// SPDX-License-Identifier: GPL-3.0-or-later
// Response of an ideal low-pass filter to a rectangular pulse.
//
// The filter passes every frequency below B and none above it; its impulse
// response is sin(x)/x with zero crossings 1/2B apart, and its delay is left
// out so that the output stays centred under the input. The response to a
// step is the running integral of the impulse response, and a pulse is a
// step up at its left edge followed by a step down at its right edge: the
// output is the difference of two step responses. When T is long against
// 1/2B the output is the pulse with ringing at both edges; when T is short,
// only a small sin(x)/x-shaped pulse is left, and the output is magnified
// two or four times so that its shape can still be seen.
//
// Screen geometry: the input pulse (height 1 = 39 pixels) on the axis at
// y = 106, the output on the axis at y = 367, where a long pulse settles at
// 200 pixels (the unit line at y = 167). The pulse is centred on column 320;
// one pixel is 0.00785 ms, and the first zero crossings of the impulse
// response are pi x time_scale pixels either side of the centre.
#include "ideal_lowpass.h"

#include <cmath>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace ideal_lowpass {

float time_scale = 5;
float half_width = 128;
float out_gain = 1;
float step_resp[641];

namespace {

constexpr float out_axis_y = 367;
constexpr float amp = 200;  // peak of the impulse response, in pixels
const float pi_full = 4.0f * single(std::atan(1.0));

constexpr uint16_t dashed = 0x3333;


void draw_grid() {
  for (int i = 3; i <= 19; ++i) line(1, 20 * i + 7, 639, 20 * i + 7, 8, dashed);
  for (int i = 0; i <= 20; ++i) {
    const float dx = 31.4f * float(i);
    line(320.0f - dx, 60, 320.0f - dx, 400, 8, dashed);
    line(320.0f + dx, 60, 320.0f + dx, 400, 8, dashed);
  }
  line(1, 167, 639, 167, 8);  // the output's level 1
}

void draw_input_pulse() {
  const float left = 320.0f - half_width, right = 320.0f + half_width;
  line(1, 107, 639, 107, 7);
  line(632, 109, 639, 107, 7);
  line(632, 105, 639, 107, 7);
  line(6, 106, left, 106, 13);
  line(left, 67, right, 67, 13);
  line(right, 106, 631, 106, 13);
  if (half_width > 0.5f) {
    line(left, 67, left, 106, 13);
    line(right, 67, right, 106, 13);
  }
  line(6, 113, 6, 62, 7);
}

// Twice 1/2B between the first zero crossings of the impulse response.
void draw_marker() {
  const float d = pi_full * time_scale;
  line(320.0f - d, 405, 320.0f + d, 405, 2);
  line(325.0f - d, 403, 320.0f - d, 405, 2);
  line(325.0f - d, 407, 320.0f - d, 405, 2);
  line(320.0f + d, 405, 315.0f + d, 407, 2);
  line(320.0f + d, 405, 315.0f + d, 403, 2);
  line(320.0f - d, 410, 320.0f - d, 367, 2);
  line(320.0f + d, 410, 320.0f + d, 367, 2);
}

void draw_axis_labels() {
  color(7);
  locate(24, 3);
  print("0");
  locate(24, 80);
  print(N_("t"));
  locate(8, 3);
  print("0");
  locate(8, 80);
  print(N_("t"));
  locate(5, 3);
  print("1");
}

void draw_output_axes() {
  line(1, 367, 639, 367, 7);
  line(632, 369, 639, 367, 7);
  line(632, 365, 639, 367, 7);
  line(6, 130, 6, 410, 7);
}

// A small output is magnified, one step per redraw: halved above 100 pixels
// at the centre, doubled below 40.
void adjust_gain() {
  if (out_gain * step_resp[320] > 100) {
    out_gain = out_gain / 2;
    if (out_gain < 1) out_gain = 1;
  }
  if (out_gain * step_resp[320] < 40) {
    out_gain = out_gain * 2;
    if (out_gain > 4) out_gain = 4;
  }
}

// Adding the step response mirrored about the centre subtracts a step at the
// right edge: v is the response to the pulse.
void draw_output() {
  auto v = [](int x) { return (step_resp[x] + step_resp[640 - x]) * out_gain; };
  pset(8, out_axis_y - v(8), 14);
  for (int x = 9; x <= 631; ++x) line_to(x, out_axis_y - v(x), 14);
}

void draw_header() {
  locate(1, 1);
  color(14);
  print(N_("     Resposta (V saida)"));
  color(7);
  print(N_(" de um filtro passa baixo ideal de banda "));
  color(10);
  print(N_("B = "));
  print(picture("####", 20000.0f / time_scale));
  print_line(N_(" Hz"));

  // T against 1/2B: equal at half_width / time_scale = pi / 2; the "="
  // band runs from 1.575 to 1.6.
  const float ratio = half_width / time_scale;
  color(7);
  print(N_("     a um"));
  color(13);
  print(N_(" pulso"));
  color(7);
  print(N_(" retangular de duracao "));
  color(13);
  print(N_(" T "));
  color(15);
  print(ratio > 1.6f ? ">" : ratio < 1.575f ? "<" : "=");
  color(2);
  print(N_(" 1/2B    "));
  color(13);
  print(N_(" T = "));
  print(picture("#.##", 0.0157f * half_width));
  print(N_(" ms."));
}

}  // namespace

void compute_step_response() {
  // Trapezoidal rule from the left edge, where the integral is 0 and the
  // impulse response at its peak; the far side follows by antisymmetry.
  const int edge = to_i32(320.0f - half_width);
  step_resp[edge] = 0;
  float running = 0;
  float previous = amp;
  for (int x = edge + 1; x <= 635; ++x) {
    const float u = (float(x) - 320.0f + half_width) / time_scale;  // never 0
    const float h = sin_single(u) * amp / u;
    running = running + (previous + h) / (2.0f * pi_full * time_scale);
    step_resp[x] = running;
    previous = h;
  }
  for (int i = 1; i <= edge - 1; ++i) step_resp[edge - i] = -step_resp[edge + i];
}

void redraw() {
  if (half_width < 1) half_width = 1;
  if (half_width > 200) half_width = 200;
  if (time_scale < 5) time_scale = 5;
  if (time_scale > 40) time_scale = 40;

  draw_grid();
  draw_input_pulse();
  draw_marker();
  draw_axis_labels();
  draw_output_axes();
  compute_step_response();
  adjust_gain();
  draw_output();

  locate(11, 3);
  color(7);
  print(picture("#.##", 1.0f / out_gain));  // the value of the unit line
  draw_header();
  locate(4, 40);
  color(13);
  print(N_("T"));
  locate(27, 33);
  color(2);
  print(N_("2 x 1/2B ="));
  print(picture("##.##", time_scale / 20.0f));
  print_line(N_("ms"));
}

}  // namespace ideal_lowpass

void run_ideal_lowpass() {
  using namespace ideal_lowpass;
  screen_mode(ScreenMode::graphics_640x480);
  time_scale = 5;
  half_width = 128;
  out_gain = 1;

  // The key line, printed once.
  locate(30, 8);
  color(5);
  print(N_("  (desprezando o atraso)"));
  locate(30, 38);
  color(7);
  print(N_(" <- B ->      ↑ T ↓     esc = sair "));

  for (;;) {
    redraw();
    const std::string key = wait_key();
    if (key == keys::esc) return;
    fill_box(1, 60, 639, 415, 0);
    if (key == keys::up) {
      half_width = half_width + 1;
    } else if (key == keys::down) {
      half_width = half_width - 1;
    } else if (key == keys::left) {
      time_scale = time_scale * 2;
    } else if (key == keys::right) {
      time_scale = time_scale / 2;
    }
  }
}
