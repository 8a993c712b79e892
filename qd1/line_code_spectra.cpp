// SPDX-License-Identifier: GPL-3.0-or-later
// Spectra of the NRZ, RZ, CMI and AMI line codes.
//
// The frequency axis spans a typed number of NRZ nulls: the NRZ spectrum
// |sin 2u / u| has its nulls at the multiples of the clock frequency. RZ
// pulses last half a bit, so their spectrum |sin u| / u is twice as wide.
// AMI sends the marks with alternating signs: its spectrum has no DC and
// peaks near half the clock frequency. CMI sends a 0 as a half-bit pulse
// and the 1s as alternating full-bit levels; its curve adds an RZ-like
// term and one built from the AMI spectrum. The curves share one grid (140
// pixels per unit, y = 290 at zero); each code's bar comb is offset by a
// pixel or two so that the four combs stand side by side.
//
// The second part shows NRZ alone, 300 pixels per unit on a linear scale or
// a chosen number of dB per 30-pixel division on a logarithmic one.
#include "qd1/line_code_spectra.h"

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


struct CodeStyle {
  int colour;
  int bar_offset;  // the comb stands this many pixels off the curve's column
  const char* name;
  int name_col;  // at row 2
};

const CodeStyle styles[] = {
    {12, -1, N_("NRZ"), 13},
    {14, 2, N_("RZ"), 23},
    {13, 1, N_("CMI"), 33},
    {11, 0, N_("AMI"), 43},
};

// Column of the "fclk" label: the first null lies near x = 628 / nulls.
int fclk_col(float nulls) { return 76 / to_i32(nulls); }

}  // namespace

namespace line_codes {

float amplitude(Code code, float u) {
  const float s = sin_single(u);
  switch (code) {
    case nrz:
      return std::fabs(sin_single(2.0f * u) / u);
    case rz:
      return std::fabs(s) / u;
    case cmi:
    case ami: {
      const float c = cos_single(u);
      const float a = std::fabs(2.0f * (c / u - c * c * c / u));
      if (code == ami) return a;
      return std::fabs(s) / u * std::fabs(s) + 1.4f * a * a * u;
    }
  }
  return 0;
}

void draw_four_spectra_grid(float nulls) {
  const float s = nulls / 100.0f;
  for (int k = 0; k <= 10; ++k) line(0, 290 - 28 * k, 639, 290 - 28 * k, 1);
  // One vertical line per half NRZ null (100 pi / nulls pixels apart).
  const float spacing = pi / s;
  for (float x = 0; x <= 639; x = x + spacing) line(x, 10, x, 297, 1);
  color(7);
  locate(20, 1);
  print("0");
  locate(20, fclk_col(nulls));
  print(N_("fclk"));
}

void draw_code_spectrum(Code code, float nulls) {
  const float s = nulls / 100.0f;
  const CodeStyle& style = styles[code];
  for (int x = 1; x <= 639; ++x) {
    const float u = float(x) * s / 4.0f;
    const float a = amplitude(code, u);
    pset(x, 290.0f - 140.0f * a, style.colour);
    if (x % 4 == 0) line(x + style.bar_offset, 290, x + style.bar_offset, 290.0f - 140.0f * a, style.colour);
  }
  locate(2, style.name_col);
  color(style.colour);
  print(style.name);
}

void draw_nrz_view(const NrzView& view) {
  clear_screen();
  const bool log_view = view.log_scale == 1;
  // Pixels per neper: 30 pixels a division, 20 / ln 10 dB per neper.
  const float p = 260.58002f / view.db_per_div;
  const float s2 = view.nulls / 200.0f;
  const int16_t g = to_i16(5.0f * pi / s2);  // tenths of a pixel between vertical lines

  for (int k = 0; k <= 10; ++k) line(0, 310 - 30 * k, 639, 310 - 30 * k, 1);
  for (int32_t j = 0; j <= 6390; j += g) line(float(j) / 10.0f, 10, float(j) / 10.0f, 317, 1);

  locate(1, 29);
  color(14);
  print(N_(" Espectro do sinal NRZ "));
  color(7);
  const int label_row = log_view ? 21 : 24;
  locate(label_row, 1);
  print("0");
  locate(label_row, fclk_col(view.nulls));
  print(N_("fclk"));
  locate(label_row + 1, fclk_col(view.nulls));
  print("<-->");

  for (int x = 1; x <= 639; x += 2) {
    const float u = float(x) * s2;
    const float a = std::fabs(sin_single(u) / u);
    if (log_view) {
      // Depths of 301 pixels and more (and a zero, whose logarithm has no
      // depth at all) stay undrawn.
      if (a > 0) {
        const float d = -p * ln_single(a);
        if (d < 301) line(x - 1, 310, x - 1, 10.0f + d, 11);
      }
    } else {
      line(x - 1, 310, x - 1, 310.0f - 300.0f * a, 11);
    }
  }

  color(7);
  if (log_view) {
    locate(2, 66);
    print("↑↓  " + num(view.db_per_div) + tr(N_("dB/div")));
    locate(4, 74);
    color(15);
    print(N_("L"));
    color(7);
    print(N_("og."));
  } else {
    locate(2, 72);
    print(N_("0,1/div"));
    locate(4, 74);
    color(15);
    print(N_("L"));
    color(7);
    print(N_("in."));
  }
}

}  // namespace line_codes

void run_line_code_spectra() {
  using namespace line_codes;
  screen_mode(ScreenMode::graphics_640x480);
  locate(12, 30);
  color(14);
  double typed = input_number(N_(" nulos ( 1 a 10 )"));
  clear_screen();
  if (typed < 1) typed = 1;
  if (typed > 10) typed = 10;
  NrzView view = {float(typed), 5, 1};

  // The four spectra on one grid, each after a key.
  draw_four_spectra_grid(view.nulls);
  for (Code code : {nrz, rz, cmi, ami}) {
    draw_code_spectrum(code, view.nulls);
    wait_key();
  }

  clear_screen();
  locate(11, 23);
  color(14);
  print(N_("NRZ com escalas verticais Lin ou Log"));
  locate(18, 19);
  color(7);
  print(N_("( A tecla <L> permite mudar de Lin para Log )"));
  wait_key();
  screen_mode(ScreenMode::graphics_640x480);

  for (;;) {
    draw_nrz_view(view);
    const std::string key = wait_key();
    if (key == keys::down) view.db_per_div = view.db_per_div - 1;
    if (view.db_per_div < 1) view.db_per_div = 1;
    if (key == keys::up) view.db_per_div = view.db_per_div + 1;
    if (view.db_per_div > 10) view.db_per_div = 10;
    if (key == keys::right) view.nulls = view.nulls - 1;
    if (view.nulls < 1) view.nulls = 1;
    if (key == keys::left) view.nulls = view.nulls + 1;
    if (view.nulls > 39) view.nulls = 39;
    if (key == "l" || key == "L") view.log_scale = -view.log_scale;
    if (key == keys::esc) return;
  }
}
