// SPDX-License-Identifier: GPL-3.0-or-later
// Shannon capacity of a noisy channel: C = B log2(1 + S/N).
//
// A calculator on the 320 x 200 screen (40 x 25 cells of 8 x 8): the user
// types the signal-to-noise ratio in dB and the bandwidth in Hz, and the
// screen shows the highest bit rate the channel can carry without errors.
// Each calculation offers the previous values again: an empty answer keeps
// them. The arithmetic is single precision throughout.
#include <cmath>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

// log2 x = ln x / ln 2; the factor is 1 / ln 2 as a single-precision constant.
constexpr float inv_ln2 = 1.442695f;

float capacity_of(float bandwidth, float snr_db) {
  const float snr = single(std::pow(10.0, double(snr_db / 10.0f)));
  const float ln_term = single(std::log(double(1.0f + snr)));
  return bandwidth * ln_term * inv_ln2;
}

// "S/N = 30 dB" or "B = 3000 Hz" at a field: label in light green, the
// value in white in the plain number format, the unit after it.
void print_field(const char* label, float value, const char* unit) {
  color(10);
  print(label);
  color(15);
  print(num(value));
  print(unit);
}

// One answer typed after "? " at column 27 of the cursor's row, in light grey;
// the cursor stays after it.
std::string ask_at_column_27() {
  color(7);
  locate_col(27);
  return input_line({}, {.stay = true});
}

}  // namespace

void run_shannon() {
  screen_mode(ScreenMode::graphics_320x200);
  color(14);
  locate(2, 9);
  print_line(N_(" Lei de SHANNON  (1948)"));
  box(60, 3, 260, 19, 6);
  box(40, 25, 280, 45, 3);
  color(11);
  locate(5, 8);
  print_line(N_(" C = B log2 ( 1 + S / N ) "));

  float bandwidth = 1, bandwidth_last = 1;
  float snr_db = 0, snr_db_last = 0;
  float capacity = 0;

  for (;;) {  // one calculation; Enter at its end starts the next one
    locate(25, 20);
    print_blanks(21);  // the key hint of the previous calculation

    locate(9, 1);
    color(10);
    print_line(N_("  Um canal com relacao sinal/ruido :"));

    // A ratio beyond 100 dB either way is refused without a word: the field
    // shows 0 dB and the question comes again.
    for (;;) {
      locate(11, 10);
      print_blanks(29);
      locate(11, 10);
      print_field(N_("S/N ="), snr_db, N_("dB"));
      const std::string typed = ask_at_column_27();
      if (typed.empty()) {
        snr_db = snr_db_last;
        break;
      }
      snr_db = single(val(typed));
      if (std::fabs(snr_db) <= 100) break;
      snr_db = 0;
    }
    snr_db_last = snr_db;
    locate(11, 10);
    print_blanks(29);
    locate(11, 10);
    print_field(N_("S/N ="), snr_db, N_("dB"));
    print_line();

    locate(14, 1);
    color(10);
    print_line(N_("  e uma banda passante :"));

    // Any bandwidth is taken, as long as the capacity it gives still is a
    // single-precision number: one beyond that range (a bandwidth typed
    // beyond it, or near it at a high ratio) is refused with a beep, and the
    // field starts again from 1 Hz, which an empty answer then keeps.
    for (;;) {
      locate(16, 12);
      print_blanks(29);
      locate(16, 12);
      print_field(N_("B ="), bandwidth, N_("Hz"));
      const std::string typed = ask_at_column_27();
      locate(16, 12);
      print_blanks(29);
      locate(16, 12);
      bandwidth = typed.empty() ? bandwidth_last : single(val(typed));
      capacity = capacity_of(bandwidth, snr_db);
      if (std::isfinite(capacity)) break;
      beep();
      bandwidth = bandwidth_last = 1;
    }
    bandwidth_last = bandwidth;
    print_field(N_("B ="), bandwidth, N_("Hz"));

    locate(19, 1);
    color(10);
    print_line(N_("  tem uma capacidade maxima :"));
    print_line();
    locate(21, 12);
    print_blanks(20);
    locate(21, 12);
    print_field(N_("C ="), capacity, N_("bps"));
    print_line();

    locate(25, 20);
    color(8);
    print(N_("(enter=novo  esc=sai)"));

    for (;;) {
      const std::string key = wait_key();
      if (key == keys::esc) return;
      if (key == keys::enter) break;
    }
  }
}
