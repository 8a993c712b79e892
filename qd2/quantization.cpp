// SPDX-License-Identifier: GPL-3.0-or-later
// Linear quantization of a signal and quantization error.
//
// A positive half-wave of a sine goes through a uniform quantizer: each
// value is replaced by the nearest quantization level, a whole number of
// steps above zero. The decision levels halfway between the quantization
// levels are where the output jumps. The error, quantized minus input, is
// drawn on its own axis; it always stays within half a step either way.
// The formula of the signal-to-quantization-noise ratio is printed as a
// reminder; no ratio is computed.
//
// Screen geometry: zero level of the signal at y = 300, error axis at
// y = 400, everything in pixels (the step too).
#include "quantization.h"

#include <cmath>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr float centre_y = 300;  // zero level of the signal
constexpr float error_y = 400;   // axis of the quantization error

constexpr uint16_t dashed = 0x3333;  // two pixels on, two off
constexpr uint16_t sparse = 0x0007;  // three pixels in sixteen


}  // namespace

namespace quantization {

int16_t raised_peak(int16_t signal_peak) { return to_i16(float(signal_peak) * 1.03f); }
int16_t lowered_peak(int16_t signal_peak) { return to_i16(float(signal_peak) / 1.03f); }

int16_t level_count(int16_t quant_step) { return to_i16(300.0f / float(quant_step)); }

void draw(int16_t signal_peak, int16_t quant_step) {
  clear_screen();
  const float step = quant_step;
  const float half_step = step / 2.0f;

  // Decision levels halfway between the quantization levels.
  const int16_t levels = level_count(quant_step);
  for (int i = 0; i <= levels; ++i) {
    const float decision = centre_y - half_step - float(i) * step;
    line(1, decision, 639, decision, 4, dashed);
    const float level = centre_y - float(i) * step;
    line(1, level, 630, level, 2, sparse);
  }

  locate(1, 10);
  color(2);
  print(N_(" Niveis de quantizacao"));
  color(8);
  print(" <-->");
  locate(1, 50);
  color(4);
  print(N_("  Niveis de decisao"));
  locate(22, 12);
  color(13);
  print(N_("Erro de quantizacao"));
  color(15);
  print(" = ");
  color(10);
  print(N_("Sinal quantizado"));
  color(15);
  print(" - ");
  color(14);
  print(N_("Sinal original "));
  color(8);
  print("↑↓");
  locate(30, 3);
  color(7);
  print(N_("Relacao Sinal/ruido de quantizacao(dB) = 1,76 + 6,02 n.bits - 20log(Amax/A)"));

  line(1, centre_y, 639, centre_y, 7);
  line(1, error_y, 639, error_y, 7);
  line(1, error_y - half_step, 639, error_y - half_step, 8, dashed);
  line(1, error_y + half_step, 639, error_y + half_step, 8, dashed);

  // Each trace is drawn as vertical segments from the previous value to
  // the current one, so the steps of the quantized signal show as edges.
  float signal_prev = 0, quant_prev = 0;
  int16_t error_prev = 0;
  for (int x = 1; x <= 639; ++x) {
    // 639 / 204 stays below pi: one positive half-wave across the screen.
    const float s = float(signal_peak) * sin_single(float(x) / 204.0f);
    line(x, centre_y - signal_prev, x, centre_y - s, 14);
    signal_prev = s;

    const float q = step * float(floor_int(s / step + 0.5f));  // the nearest level, halves up
    line(x, centre_y - quant_prev, x, centre_y - q, 10);
    quant_prev = q;

    line(x, error_y - float(error_prev), x, error_y - (q - s), 13);
    error_prev = to_i16(q - s);
  }
}

}  // namespace quantization

void run_quantization() {
  using namespace quantization;
  screen_mode(ScreenMode::graphics_640x480);
  int16_t signal_peak = 220;
  int16_t quant_step = 35;
  draw(signal_peak, quant_step);

  for (;;) {
    const std::string key = inkey();
    if (key.empty()) continue;
    if (key == keys::esc) return;
    if (key == keys::up) signal_peak = raised_peak(signal_peak);
    if (key == keys::down) signal_peak = lowered_peak(signal_peak);
    if (key == keys::right) quant_step = int16_t(quant_step + 1);
    if (key == keys::left) quant_step = int16_t(quant_step - 1);
    // Every key but Esc clamps and redraws, a key without a function too.
    if (signal_peak > 300) signal_peak = 300;
    if (signal_peak < 10) signal_peak = 10;
    if (quant_step > 50) quant_step = 50;
    if (quant_step < 20) quant_step = 20;
    draw(signal_peak, quant_step);
  }
}
