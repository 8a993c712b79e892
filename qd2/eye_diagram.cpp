// SPDX-License-Identifier: GPL-3.0-or-later
// Eye diagram with roll-off, noise and intersymbol interference.
//
// The data words are the successive values of a counter, so every bit
// pattern around a decision instant turns up in time; only the noise is
// random. Each word is sent as NRZ symbols through a raised-cosine channel:
// at every screen column the sixteen bit places of the word each add their
// pulse, shifted by one symbol period (78 table entries) per place, and with
// noise a random term. The regenerator decides against the threshold 0.5.
// With persistence on, the previous sweep stays drawn in green, and sweep
// after sweep the traces close around the decision instants into the eye.
//
// Screen geometry (normal view): transmitted NRZ at y = 35 for 0 and 10 for
// 1; filtered signal 128 pixels per unit around y = 264 (threshold at 200,
// level 1 at 136); regenerated data at y = 390 for 0 and 365 for 1. The
// enlarged view stretches the time axis by four around the decision
// instant of bit 3 at 160 pixels per unit, and draws no transmitted signal.
#include "eye_diagram.h"

#include <cmath>
#include <string>

#include "qd2.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

// The value of pi of this model, held in single precision.
constexpr float pi_approx = 3.14159f;
constexpr float pi_sq = pi_approx * pi_approx;

// Sampled impulse response of the channel; entry 0 is never computed.
float pulse[eye::table_size + 1];

// The filtered value drawn at each screen column in the previous sweep: the
// persistence memory. It lives as long as the program and is never cleared;
// the first sweep of a visit rewrites every column it can show.
float trace_memory[640];

int16_t tx_bit[9];  // the eight displayed bits, [1] the most significant
int16_t tx_level_prev = 0, rx_level_prev = 0;  // pixel offsets 0 or 25
float sample_prev = 0, memory_prev = 0;        // values at the previous drawn column

// Every sweep is drawn at once, then shown for this many frames: ten data
// words a second, so the word printed above the trace can still be read and
// the eye visibly builds up in persistence mode.
constexpr int frames_per_sweep = 6;

constexpr uint16_t dashed = 0x3333;  // two pixels on, two off

// Single-precision sine and cosine, correctly rounded from double.

void sweep_normal(int16_t word, float noise_amp, float erase_mode) {
  for (int x = 70; x <= 635; ++x) {
    if (erase_mode != 0) line(x, 6, x, 364, 0);

    // Transmitted NRZ, and the dashed marks of the eight decision instants.
    const int16_t level = int16_t(tx_bit[(x + 38) / 78] * 25);
    if ((x - 1) % 78 == 0) line(x, 50, x, 350, 3, dashed);
    line(x, 35 - tx_level_prev, x, 35 - level, text_colour());
    tx_level_prev = level;

    const float s = eye::filtered_value(word, float(x), noise_amp);

    // Levels 0, threshold and 1.
    pset(x, 264, 7);
    pset(x, 200, 9);
    pset(x, 136, 7);

    if (erase_mode == 0) line(x - 1, 264.0f - 128.0f * memory_prev, x, 264.0f - 128.0f * trace_memory[x], 2);
    memory_prev = trace_memory[x];
    line(x - 1, 264.0f - 128.0f * sample_prev, x, 264.0f - 128.0f * s, 14);
    sample_prev = s;
    trace_memory[x] = s;

    // Regenerated data: the threshold decision, column by column.
    const int16_t decision = s > 0.5f ? 25 : 0;
    line(x, 390 - rx_level_prev, x, 390 - decision, text_colour());
    rx_level_prev = decision;

    // Wipes the joins to the previous sweep's last column at the left edge.
    if (x == 70) box(69, 10, 70, 390, 0);
  }
}

void sweep_enlarged(int16_t word, float noise_amp, float erase_mode) {
  int16_t decision = 0;
  for (int x = 70; x <= 639; ++x) {
    if (erase_mode != 0) line(x, 0, x, 379, 0);

    // Four columns per table entry: the signal is computed at every other
    // column (half entries) and drawn at every fourth.
    float s = 0;
    if (x % 2 == 0) {
      s = eye::filtered_value(word, float(x) / 4.0f + 304.0f, noise_amp);
      decision = s > 0.5f ? 25 : 0;
    }
    if (x % 4 == 0) {
      pset(x, 264, 7);
      pset(x, 184, 9);
      pset(x, 104, 7);
      if (erase_mode == 0) line(x - 3, 264.0f - 160.0f * memory_prev, x, 264.0f - 160.0f * trace_memory[x], 2);
      memory_prev = trace_memory[x];
      line(x - 3, 264.0f - 160.0f * sample_prev, x, 264.0f - 160.0f * s, 14);
      sample_prev = s;
      trace_memory[x] = s;
    }

    line(x, 405 - rx_level_prev, x, 405 - decision, text_colour());
    rx_level_prev = decision;

    if (x == 73) fill_box(69, 30, 72, 410, 0);
    if (x == 349) line(349, 20, 349, 320, 3, dashed);
  }
}

}  // namespace

namespace eye {

void compute_pulse(float roll_off, float isi_factor) {
  for (int j = 1; j <= table_size; ++j) {
    const float x = float(j) * 0.0402f - 8.0f * pi_approx;
    const float s = sin_single(isi_factor * x) / x;
    pulse[j] = s * cos_single(roll_off * x) / (1.0f - 4.0f * roll_off * roll_off * x * x / pi_sq);
  }
}

float pulse_at(int j) { return pulse[j]; }

float filtered_value(int16_t word, float position, float noise_amp) {
  float s = 0;
  for (int k = 1; k <= 16; ++k) {
    const int offset = period * k - period;
    if ((word >> (k - 1) & 1) == 1) s = s + pulse[to_i32(position + float(offset)) % table_size];
    if (noise_amp > 0) {
      const float r1 = rnd();
      const float r2 = rnd();
      s = s + r1 * (r2 - 0.5f) * noise_amp;
    }
  }
  return s;
}

void draw_data_word(int16_t word, int16_t enlarged, float noise_amp, float erase_mode) {
  std::string bits = "00000000";
  for (int k = 1; k <= 8; ++k) {
    tx_bit[k] = int16_t(word >> (8 - k) & 1);
    if (tx_bit[k] == 1) bits[size_t(k - 1)] = '1';
  }
  locate(2, 1);
  color(10);
  print(bits);
  color(15);

  tx_level_prev = 0;
  rx_level_prev = 0;
  if (enlarged == 0) {
    sweep_normal(word, noise_amp, erase_mode);
  } else {
    sweep_enlarged(word, noise_amp, erase_mode);
  }
}

void draw_fixed_screen(int16_t enlarged) {
  if (enlarged == 0) {
    color(15);
    locate(1, 1);
    print(N_("dado Tx:"));
    color(14);
    locate(5, 1);
    print(N_("dado"));
    locate(6, 1);
    print(N_("filtrado:"));
  }
  color(9);
  locate(enlarged == 0 ? 13 : 12, 1);
  print(N_("limiar:"));
  color(15);
  locate(enlarged == 0 ? 24 : 25, 1);
  print(N_("dado Rx:"));
  locate(enlarged == 0 ? 9 : 7, 6);
  print("'1'");
  locate(17, 6);
  print("'0'");
  color(7);
  locate(29, 2);
  print(N_("+/-:IIS =                       ↑↓ : ruido               <--> : roll-off ="));
  locate(28, 2);
  print(N_(" P : pausa             Enter : olho ampliado/normal              M : memoria"));
  color(15);

  // Symbol boundaries, above the transmitted data and below the regenerated.
  if (enlarged == 0) {
    for (int x = 119; x <= 587; x += 78) {
      line(x, 399, x, 405, 12);
      line(x - 1, 1, x - 1, 6, 12);
    }
  }
}

}  // namespace eye

void run_eye_diagram() {
  screen_mode(ScreenMode::graphics_640x480);
  float erase_mode = 1;
  float isi_factor = 1;
  std::string isi_label = "0    ";
  int16_t enlarged = 0;
  float roll_off = 0;
  float noise_amp = 0;
  float persist_pending = 0;
  eye::compute_pulse(roll_off, isi_factor);

  for (;;) {
    // Restart: a clean screen of the current view, from the first word.
    if (noise_amp < 0) noise_amp = 0;
    if (noise_amp > 0.25f) noise_amp = 0.25f;
    clear_screen();
    eye::draw_fixed_screen(enlarged);
    int16_t word = 0;

    bool restart = false;
    while (!restart) {
      eye::draw_data_word(word, enlarged, noise_amp, erase_mode);
      if (enlarged == 1 && persist_pending == 1) {
        erase_mode = 0;
        persist_pending = 0;
      }
      for (int f = 0; f < frames_per_sweep; ++f) wait_frame();

      std::string key = inkey();
      if (key == "P" || key == "p") {
        wait_key();
        key.clear();
      } else if (key == "M" || key == "m") {
        erase_mode = 1 - erase_mode;
        key.clear();
      }

      color(13);
      locate(29, 77);
      print(picture("#.#", roll_off));
      locate(29, 12);
      print(isi_label);

      // The channel changes: narrower bandwidth ("+"), full bandwidth ("-"),
      // or another roll-off; each gives a new pulse table.
      bool new_channel = false;
      if (key == "+") {
        isi_factor = isi_factor - 0.1f;
        isi_label = N_("media");
        new_channel = true;
      } else if (key == "-") {
        isi_factor = 1;
        isi_label = "0    ";
        new_channel = true;
      } else if (key == keys::right) {
        roll_off = roll_off + 0.1f;
        if (roll_off > 1) roll_off = 1;
        new_channel = true;
      } else if (key == keys::left) {
        roll_off = roll_off - 0.1f;
        if (roll_off < 0) roll_off = 0;
        new_channel = true;
      } else if (key == keys::up) {
        noise_amp = noise_amp + 0.05f;
        erase_mode = 1;
        restart = true;
      } else if (key == keys::down) {
        noise_amp = noise_amp - 0.05f;
        erase_mode = 1;
        restart = true;
      } else if (key == keys::enter) {
        enlarged = int16_t(1 - enlarged);
        erase_mode = 1;
        persist_pending = enlarged;
        restart = true;
      } else if (key == keys::esc) {
        return;
      }

      if (new_channel) {
        // 0.9 - 0.1 in single precision falls just below 0.8: the second
        // "+" from full bandwidth already reaches the limit.
        if (isi_factor < 0.8f) {
          isi_factor = 0.8f;
          isi_label = N_("alta ");
        }
        eye::compute_pulse(roll_off, isi_factor);
        erase_mode = 1;
        restart = true;
      }

      if (!restart) {
        word = int16_t(word + 1);
        if (word > 511) word = 0;
      }
    }
  }
}
