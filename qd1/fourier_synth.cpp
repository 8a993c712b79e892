// SPDX-License-Identifier: GPL-3.0-or-later
// Fourier synthesis: a periodic signal built from a DC level A0 and the
// fundamental and harmonics A1..A11, each with an amplitude and a phase.
// The normal view shows the waveform v = f(t) over one to five periods, the
// one-sided amplitude spectrum A = f(f) and a table of the twelve terms; the
// three-dimensional view lays the harmonics out along a frequency axis in a
// time x frequency x amplitude perspective.
#include "qd1/fourier_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace fourier_synth {

int16_t amplitude[12] = {0, 2, 1, 3, 2, 2, 2, 3, 1, 3, 2, 2};
int16_t phase[12];
float sine_table[360];
float wave[360];
int16_t term;
int16_t periods;
float scale_peak;
float view_3d;
int16_t show_all_terms;
int16_t show_selected_term;
float random_running;
int16_t random_once;
std::string title;

namespace {

// While the random signal runs on its own, each signal stays this long on
// the screen: four new signals a second, slow enough for a class to see
// each waveform with its spectrum.
constexpr double random_hold_seconds = 0.25;

// Sine of a whole number of degrees. The arguments are sums of products of
// small integers (at most 11 x 5 x 359 + 360 = 20105), so they stay in the
// 16-bit range; they are never negative, the extra turn only guards.
float sine_deg(int degrees) { return sine_table[(degrees % 360 + 360) % 360]; }

struct Example {
  char key;  // lower case for the letters
  const char* caption;
  int16_t scale_peak;
  int16_t periods;
  bool overlays_off;  // false: both overlays stay as they were
  int16_t amplitude[12];
  int16_t phase[12];
};

// Odd harmonics at 270 degrees and even ones at 90 put the pulse of the
// comb and of the raised-cosine impulses in the middle of each period.
#define ODD_270_EVEN_90 {0, 270, 90, 270, 90, 270, 90, 270, 90, 270, 90, 270}
// The FM spectra: carrier on harmonic 6, side frequencies of Bessel-function
// amplitudes around it; those of odd order below the carrier (harmonics 5,
// 3, 1) come with the opposite sign.
#define FM_PHASES {0, 180, 0, 180, 0, 180, 0, 0, 0, 0, 0, 0}

const Example examples[] = {
    // square wave: 100 / k for odd k
    {'1', N_("   onda quadrada    "), 100, 1, false, {0, 100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9}, {}},
    // sawtooth: 100 / k, to the nearest integer (ties to even)
    {'2', N_("   dente de serra   "), 200, 1, false, {0, 100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9}, {}},
    // triangle: 100 / k^2 for odd k, in cosine phase
    {'3', N_("  onda triangular   "), 200, 1, false, {0, 100, 0, 11, 0, 4, 0, 2, 0, 1, 0, 1},
     {0, 90, 0, 90, 0, 90, 0, 90, 0, 90, 0, 90}},
    {'4', N_(" retific. meia onda "), 200, 2, true, {50, 78, 33, 0, 7, 0, 3, 0, 1, 0, 1, 0},
     {0, 0, 270, 0, 270, 0, 270, 0, 270, 0, 270, 0}},
    {'5', N_("retif. onda completa"), 200, 2, true, {100, 0, 66, 0, 13, 0, 6, 0, 2, 0, 1, 0},
     {0, 0, 270, 0, 270, 0, 270, 0, 270, 0, 270, 0}},
    // double sideband, suppressed carrier: the two side frequencies alone
    {'6', N_("   AM - DSB - SC    "), 200, 2, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 50}, {}},
    // stereo multiplex
    {'7', N_("    MPX - Stereo    "), 200, 2, true, {0, 30, 30, 0, 0, 0, 0, 15, 15, 100, 15, 15},
     {0, 0, 0, 0, 0, 0, 0, 90, 270, 0, 90, 270}},
    {'8', N_("    função pente    "), 600, 5, true, {15, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, ODD_270_EVEN_90},
    {'9', N_("  quadrada bipolar  "), 200, 3, true, {0, 100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9},
     {0, 270, 0, 270, 0, 90, 0, 90, 0, 270, 0, 270}},
    // AM: carrier on harmonic 9, side frequencies of n / 2 on 8 and 10
    {'q', N_("   AM com n=10%     "), 200, 2, true, {0, 0, 0, 0, 0, 0, 0, 0, 5, 100, 5, 0}, {}},
    {'w', N_("   AM com n=40%     "), 200, 2, true, {0, 0, 0, 0, 0, 0, 0, 0, 20, 100, 20, 0}, {}},
    {'e', N_("   AM com n=70%     "), 200, 2, true, {0, 0, 0, 0, 0, 0, 0, 0, 35, 100, 35, 0}, {}},
    {'r', N_("   AM com n=100%    "), 200, 2, true, {0, 0, 0, 0, 0, 0, 0, 0, 50, 100, 50, 0}, {}},
    {'a', N_("     FM com m=0,5    "), 200, 1, false, {0, 0, 0, 0, 3, 24, 94, 24, 3, 0, 0, 0}, FM_PHASES},
    {'s', N_("     FM com m=1      "), 200, 1, false, {0, 0, 0, 2, 11, 44, 77, 44, 11, 2, 0, 0}, FM_PHASES},
    {'d', N_("     FM com m=2      "), 200, 1, false, {0, 0, 3, 13, 35, 58, 22, 58, 35, 13, 3, 0}, FM_PHASES},
    {'f', N_("     FM com m=2,4    "), 200, 1, false, {0, 2, 6, 20, 43, 52, 0, 52, 43, 20, 6, 2}, FM_PHASES},
    // m = 3.8: the carrier's own Bessel term J0 is negative, so harmonic 6
    // turns over too
    {'g', N_("     FM com m=3,8    "), 200, 1, false, {0, 9, 25, 46, 42, 0, 35, 0, 42, 46, 25, 9},
     {0, 180, 0, 180, 0, 180, 180, 0, 0, 0, 0, 0}},
    // impulses whose spectrum falls off as a raised cosine
    {'z', N_("    roll off = 0,1  "), 400, 1, false, {50, 100, 100, 100, 100, 100, 50, 0, 0, 0, 0, 0}, ODD_270_EVEN_90},
    {'x', N_("    roll off = 0,33 "), 400, 1, false, {50, 100, 100, 100, 100, 85, 50, 15, 0, 0, 0, 0}, ODD_270_EVEN_90},
    {'c', N_("    roll off = 0,67 "), 400, 1, false, {50, 100, 100, 96, 85, 69, 50, 31, 15, 4, 0, 0}, ODD_270_EVEN_90},
    {'v', N_("    roll off = 1    "), 400, 1, false, {50, 98, 93, 85, 75, 63, 50, 37, 25, 15, 7, 2}, ODD_270_EVEN_90},
};

#undef ODD_270_EVEN_90
#undef FM_PHASES

// The help screen; false when the user leaves with Esc.
bool show_help() {
  clear_screen();
  print_line();
  color(14);
  print(N_("                FORMA DE ONDA  v=f(t)"));
  color(11);
  print_line(N_("       ESPECTRO  A=f(f)"));
  print_line();
  color(10);
  print_line(N_("       O programa permite visualizar a forma de onda e o espectro"));
  print_line(N_("       de um sinal periodico composto de uma combinação qualquer"));
  print_line(N_("       de ate 12 termos:"));
  print_line(N_("          A0 : componente continua.  (nivel ajustavel de -100 a +100)"));
  print_line(N_("          A1 : fundamental.          (amplitude   e  fase  ajustaveis)"));
  print_line(N_("          A2 a A11 : harmonicos.     (de 0 a 100     de 0 a 360 graus)"));
  print_line();
  color(7);
  print_line(N_("    teclas:          1 a 9 : exemplos tipicos."));
  print_line(N_("                   Q W E R : AM com diversas taxas de modulação n=vm/vp."));
  print_line(N_("                 A S D F G : FM com diversos indices de modulação m=df/fm."));
  print_line(N_("                   Z X C V : impulso com espectro coseno levantado."));
  print_line(N_("                    espaço : sinal randomico."));
  print_line();
  print_line(N_("       Page Up / Page Down : escolha do termo."));
  print_line(N_("        Setas cima / baixo : amplitude do termo. (aj. fino : de 1 em 1)"));
  print_line(N_("                     + / - : amplitude do termo. (ajuste grosso: 10 em 10)"));
  print_line(N_("         Setas dir. / esq. : fase do termo. (0 a 360 graus, de 15 em 15)"));
  print_line(N_("                Home / End : quantidade de periodos T da fundamental.(1 a 5)"));
  print_line(N_("                       Ins : mostra a forma de onda de todos os termos."));
  print_line(N_("                       Del : mostra a forma de onda do termo escolhido."));
  print_line(N_("                       Esc : sair."));
  print_line(N_("                         T : visualização normal / tridimensional."));
  print_line(N_("                         ? : ajuda. (tela atual)"));
  print(N_("                     Enter : executar."));
  for (;;) {
    const std::string key = wait_key();
    if (key == keys::esc) return false;
    if (key == keys::enter) {
      clear_screen();
      return true;
    }
  }
}

}  // namespace

void fill_sine_table() {
  const float degree = std::atan(1.0f) / 45.0f;
  for (int d = 0; d < 360; ++d) sine_table[d] = std::sin(float(d) * degree);
}

void validate() {
  if (show_all_terms != 0) periods = 1;
  if (term > 11) term = 0;
  if (term < 0) term = 11;
  periods = std::clamp<int16_t>(periods, 1, 5);
  if (term == 0) {
    amplitude[0] = std::clamp<int16_t>(amplitude[0], -100, 100);
    if (phase[0] != 0) {  // the DC term has no phase
      beep();
      phase[0] = 0;
    }
  } else {
    amplitude[term] = std::clamp<int16_t>(amplitude[term], 0, 100);
    if (phase[term] > 360) phase[term] = 10;
    if (phase[term] < 0) phase[term] = 345;
    if (phase[term] == 360) phase[term] = 0;
  }
}

void draw_normal_view() {
  // Term table on the right. Its grid is redrawn on every pass, so the box
  // of the previously selected term vanishes under the grid lines.
  locate(4, 58);
  color(7);
  print(N_("termo   "));
  color(11);
  print(N_("A"));
  color(7);
  print(N_("mpl.   fase"));
  for (int i = 1; i <= 14; ++i) line(450, 32 * i + 7, 627, 32 * i + 7, 4);
  for (int x : {450, 627, 502, 565}) line(x, 40, x, 455, 4);
  if (random_running == 0) box(450, 32 * term + 71, 627, 32 * term + 103, show_selected_term != 0 ? 11 : 15);

  // Term numbers on the bottom row; the selected one overprints its label.
  locate(30, 2);
  color(2);
  print("0   1   2   3   4   5   6   7   8   9   10  11");
  locate(30, 4 * term + 1);
  color(15);
  print(num(term));

  locate(2, 58);
  color(14);
  print(title);

  color(7);
  for (int k = 1; k <= 11; ++k) {
    locate(2 * k + 6, 59);
    print(N_("A"));
    print(picture("##", k));
    locate(2 * k + 6, 67);
    print(picture("###", amplitude[k]));
    locate(2 * k + 6, 75);
    print(picture("###", phase[k]));
  }
  locate(6, 59);
  print(N_("A 0"));
  locate(6, 66);
  print(picture("####", amplitude[0]));
  locate(6, 75);
  print(N_("(cc)"));

  // The sum of the terms, one sample per pixel column over `periods`
  // periods of the fundamental. The scale follows the largest sample up;
  // it comes down only through an example, key "0" or a random signal.
  for (int i = 0; i < 360; ++i) {
    float v = amplitude[0];
    for (int k = 1; k <= 11; ++k) v = v + amplitude[k] * sine_deg(k * periods * i + phase[k]);
    wave[i] = v;
    if (std::fabs(v) > scale_peak) scale_peak = std::fabs(v);
  }
  if (random_running == 1 || random_once == 1) scale_peak = 500;

  // Waveform window: erase the old curve, frame, half-scale lines, period
  // separators.
  fill_box(11, 11, 370, 269, 0);
  box(11, 10, 370, 270, 1);
  line(11, 205, 370, 205, 1);
  line(11, 75, 370, 75, 1);
  for (int j = 1; j < periods; ++j) {
    const int x = to_i16(float(j * 360) / float(periods)) + 11;
    line(x, 10, x, 270, 1);
  }
  line(371, 10, 371, 270, 1);

  // Time and amplitude axes.
  line(5, 140, 400, 140, 2);
  line(390, 144, 400, 140, 2);
  line(390, 136, 400, 140, 2);
  line(10, 5, 10, 275, 2);
  line(8, 15, 10, 5, 2);
  line(12, 15, 10, 5, 2);
  locate(1, 3);
  color(14);
  print(N_("v"));
  for (int j = 1; j <= 24; ++j) line(15 * j + 11, 137, 15 * j + 11, 143, 2);

  locate(1, 48);
  color(2);
  print(picture("####", scale_peak));
  const float factor = 130.0f / scale_peak;  // pixels per unit of amplitude

  // The curve, and over it the terms one by one when an overlay asks. Each
  // point of a term is set right after the curve's segment of its column,
  // so the next segment may cover it, as on a plotter.
  float previous = wave[0] * factor;
  for (int i = 0; i < 360; ++i) {
    const float scaled = wave[i] * factor;
    line(i + 10, 140.0f - previous, i + 11, 140.0f - scaled, 14);
    previous = scaled;
    if (show_all_terms != 0) {
      for (int k = 1; k <= 11; ++k) pset(i + 11, 140.0f - amplitude[k] * sine_deg(k * i + phase[k]) * factor, 11);
    }
    if (show_selected_term != 0 && term != 0) {
      pset(i + 11, 140.0f - amplitude[term] * sine_deg(i * term + phase[term]) * factor, 11);
    }
  }
  // The DC term of an overlay: a level line over the whole curve.
  if (show_all_terms != 0 || (show_selected_term != 0 && term == 0)) {
    const float dc = 140.0f - amplitude[0] * factor;
    line(10, dc, 369, dc, 11);
  }

  // Spectrum: one bar per term, 1.3 pixels per unit. A negative DC level
  // is drawn upwards like a positive one: the spectrum shows magnitudes.
  line(10, 445, 10, 295, 2);
  line(8, 305, 10, 295, 2);
  line(12, 305, 10, 295, 2);
  locate(19, 3);
  color(11);
  print(N_("A"));
  for (int k = 1; k <= 11; ++k) {
    const int x = 32 * k + 10;
    line(x, 440, x, 310, 0);
    line(x, 440, x, 440.0f - 1.3f * amplitude[k], 11);
    line(x, 440, x, 445, 2);
  }
  line(11, 440, 11, 310, 0);
  line(11, 440, 11, 440.0f - 1.3f * float(std::abs(amplitude[0])), 11);
  line(5, 440, 400, 440, 2);
  line(390, 444, 400, 440, 2);
  line(390, 436, 400, 440, 2);

  locate(29, 52);
  color(11);
  print(N_("f"));
  locate(9, 52);
  color(14);
  print(N_("t"));
  locate(11, 50);
  color(2);
  print(num(periods));
  print(N_("T"));
}

void draw_3d_view() {
  clear_screen();
  locate(2, 58);
  color(14);
  print(title);

  // The DC level as a dotted plane line parallel to the time axis.
  const float dc = amplitude[0] / 1.5f;
  line(2, 340.0f - dc, 402, 140.0f - dc, 3, 0x000F);

  // Axes: amplitude up, frequency down to the right, time up to the right.
  line(2, 340, 2, 97, 7);
  line(0, 105, 2, 97, 7);
  line(4, 105, 2, 97, 7);
  line(2, 340, 478, 460, 11);
  line(471, 456, 478, 460, 11);
  line(471, 462, 478, 460, 11);
  color(11);
  locate(30, 62);
  print(N_("f"));
  locate(8, 2);
  print(N_("A"));
  line(2, 340, 402, 140, 14);
  line(397, 140, 402, 140, 14);
  line(397, 145, 402, 140, 14);
  color(14);
  locate(9, 52);
  print(N_("t"));
  locate(6, 2);
  print(N_("v"));

  // Spectrum along the frequency axis, two pixels wide; a negative DC
  // level points downwards here.
  for (int k = 0; k <= 11; ++k) {
    const int x = 40 * k + 2;
    const float base = float(x) / 4.0f + 340.0f;
    const float h = amplitude[k] / 1.5f;
    line(x, base, x, base - h, 11);
    line(x + 1, base, x + 1, base - h, 11);
  }

  // One period of every harmonic, each drawn at its place on the frequency
  // axis, and their sum along the time axis. The depth factor is smaller
  // for random signals, whose sums run larger.
  const float depth = random_running == 1 ? 0.4f : 0.66f;
  float start = amplitude[0];
  for (int k = 1; k <= 11; ++k) start = start + amplitude[k] * sine_deg(phase[k]);
  float previous = start * depth;
  for (int i = 0; i < 360; ++i) {
    float sum = amplitude[0] * depth;
    for (int k = 1; k <= 11; ++k) {
      const float c = amplitude[k] * sine_deg(k * i + phase[k]) * depth;
      pset(40 * k + i + 2, float(10 * k) - float(i) / 2.0f - c + 340.0f, 3);
      sum = sum + c;
    }
    line(i + 2, 339.0f - float(i) / 2.0f - previous, i + 3, 340.0f - float(i) / 2.0f - sum, 14);
    previous = sum;
  }

  // The selected term, marked on the frequency axis.
  circle(40 * term + 2, 10 * term + 344, 1, 13);
}

void random_signal() {
  scale_peak = 500;
  periods = 2;
  show_all_terms = 0;
  show_selected_term = 0;
  randomize_timer();
  amplitude[0] = to_i16(rnd() * 60.0f - 30.0f);
  for (int k = 1; k <= 11; ++k) {
    amplitude[k] = to_i16(rnd() * 70.0f);
    phase[k] = to_i16(rnd() * 360.0f);
  }
}

bool load_example(const std::string& key) {
  if (key.size() != 1) return false;
  const char c = char(std::tolower(static_cast<unsigned char>(key[0])));
  for (const Example& e : examples) {
    if (e.key != c) continue;
    title = e.caption;
    scale_peak = e.scale_peak;
    periods = e.periods;
    if (e.overlays_off) {
      show_all_terms = 0;
      show_selected_term = 0;
    }
    std::copy(std::begin(e.amplitude), std::end(e.amplitude), amplitude);
    std::copy(std::begin(e.phase), std::end(e.phase), phase);
    return true;
  }
  return false;
}

}  // namespace fourier_synth

void run_fourier_synth() {
  using namespace fourier_synth;
  screen_mode(ScreenMode::graphics_640x480);
  std::fill(std::begin(phase), std::end(phase), int16_t(0));
  term = 0;
  random_running = 1;
  title = N_("  <enter> = parar ");
  fill_sine_table();
  view_3d = 0;
  periods = 2;
  if (!show_help()) return;

  for (;;) {
    validate();
    if (view_3d == 1) {
      draw_3d_view();
    } else {
      draw_normal_view();
    }

    // Keys. Nothing handled: the picture stays, or, while the random
    // signal runs, the next one follows once this one has been seen.
    const double drawn_at = timer();
    for (bool handled = false; !handled;) {
      const std::string key = inkey();
      if (key == keys::esc) return;
      random_once = 0;
      handled = true;
      if (key == keys::enter) {
        random_running = 0;
        random_once = 1;
        title = N_("  sinal randomico   ");
        random_signal();
      } else if (key == " ") {
        title = N_("  <Enter> = parar   ");
        random_running = 1;
        random_signal();
      } else if (key == "t" || key == "T") {
        view_3d = 1 - view_3d;
        clear_screen();
      } else if (key == "?") {
        if (!show_help()) return;
      } else if (key == "0") {
        title = N_("   tecla ? = ajuda  ");
        periods = 1;
        scale_peak = 200;
        std::fill(std::begin(amplitude), std::end(amplitude), int16_t(0));
        std::fill(std::begin(phase), std::end(phase), int16_t(0));
      } else if (load_example(key)) {
        // caption and values set by the example
      } else if (key == "+") {
        amplitude[term] += 10;
      } else if (key == "-") {
        amplitude[term] -= 10;
      } else if (key == keys::up) {
        amplitude[term] += 1;
      } else if (key == keys::down) {
        amplitude[term] -= 1;
      } else if (key == keys::right) {
        phase[term] += 15;
      } else if (key == keys::left) {
        phase[term] -= 15;
      } else if (key == keys::page_up) {
        term -= 1;
      } else if (key == keys::page_down) {
        term += 1;
      } else if (key == keys::home || key == keys::end) {
        periods += key == keys::home ? 1 : -1;
        show_all_terms = 0;
        show_selected_term = 0;
      } else if (key == keys::ins) {
        show_all_terms = show_all_terms != 0 ? 0 : 1;
        show_selected_term = 0;
        periods = 1;
      } else if (key == keys::del) {
        show_selected_term = show_selected_term != 0 ? 0 : 1;
        show_all_terms = 0;
        periods = 1;
      } else {
        handled = false;
        if (random_running == 1) {
          const double now = timer();
          // (a clock that went back has passed midnight)
          if (now - drawn_at >= random_hold_seconds || now < drawn_at) {
            random_signal();
            handled = true;
          } else {
            wait_frame();
          }
        }
      }
    }
  }
}
