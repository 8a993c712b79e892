// SPDX-License-Identifier: GPL-3.0-or-later
// Standing waves on a transmission line and the voltage standing-wave ratio.
//
// The generator sits at the left end of the line, the load at the right
// (x = 380). The incident wave Vi runs towards the load; the load sends back
// Vr = g Vi, turned by the load's phase, running the other way. Their sum
// no longer travels: at every point of the line it swings between fixed
// bounds, the standing-wave envelope, which is traced once a whole period
// has gone by. Its peaks and troughs, 60 (1 + |g|) and 60 (1 - |g|), give the
// ratio ROE = Vmax / Vmin = (1 + |g|) / (1 - |g|).
//
// Screen geometry: column i of the line (0 to 359) at x = 20 + i, one degree
// of phase per column for one wavelength (two for two); incident and
// reflected waves around y = 100, their sum around y = 330, 60 pixels for
// the incident amplitude.
#include "standing_waves.h"

#include <cmath>
#include <string>

#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace standing {

int16_t refl_coeff = 0;
int16_t load_phase = 0;
int16_t cycles = 0;
int16_t wave_speed = 0;

}  // namespace standing

namespace {

constexpr int columns = 360;
constexpr int x_line = 20;     // column 0 of the line; the load is at x_line + 360
constexpr int wave_row = 100;  // centre row of the incident and reflected waves
constexpr int sum_row = 330;   // centre row of their sum
constexpr uint16_t dotted = 0x1111;

int16_t sine60[columns];  // 60 sin(i degrees), rounded
int16_t time_phase = 0;   // degrees, falling by the wave speed every frame
int16_t first_period = 0;  // 1 until the phase has wrapped once
// The values plotted at each column in the previous frame, erased before
// the new ones are drawn, and the highest sum since the last reset.
int16_t incident[columns], reflected[columns], resultant[columns], envelope[columns];

void dotted_line(double xa, double ya, double xb, double yb) { line(xa, ya, xb, yb, 7, dotted); }

void draw_help() {
  clear_screen();
  color(7);
  locate(6, 1);
  print_line(N_("                        ONDAS ESTACIONARIAS e ROE"));
  print_line();
  print_line();
  print_line();
  for (const char* text : {
           N_("       setas cima/baixo : coeficiente de reflexao de tensao = Vr/Vi "),
           N_("       seta p. direita : fase da carga (indutiva, resistiva, capacitiva)"),
           N_("       seta p. esquerda : 1 ou 2 ciclos"),
           N_("       Pup/Pdown : velocidade de propagacao das ondas"),
           N_("       tecla P : pausa "),
           N_("       tecla ? : tela atual"),
           N_("       Enter : executar "),
       }) {
    print_line(text);
    print_line();
  }
  print_line();
  print_line();
}

// The load seen through its reflection: matched, above or below the line's
// impedance, open or short, and reactive when the reflection is turned.
std::string load_text(float a) {
  using standing::load_phase;
  using standing::refl_coeff;
  std::string text;
  if (refl_coeff == 0) text = N_(" Zc = Zo");
  if (refl_coeff > 0 && refl_coeff < 100) text = N_(" Zc > Zo");
  if (refl_coeff > -100 && refl_coeff < 0) text = N_(" Zc < Zo");
  if (load_phase == 0 && refl_coeff == 100) text = N_(" Zc = infinito (aberto)");
  if (load_phase == 0 && refl_coeff == -100) text = N_(" Zc = zero (curto)");
  if (a > 0) {
    if (load_phase * refl_coeff > 0) text = N_(" (capacitiva)");
    if (load_phase * refl_coeff < 0) text = N_(" (indutiva)");
  }
  return text;
}

}  // namespace

namespace standing {

void enter() {
  const double pi = 4 * std::atan(1.0);
  for (int i = 0; i < columns; ++i) sine60[i] = to_i16(60 * std::sin(i * pi / 180));
  refl_coeff = 100;
  load_phase = 0;
  cycles = 1;
  wave_speed = 2;
}

void reset() {
  first_period = 1;
  time_phase = 360;
  for (int i = 0; i < columns; ++i) {
    resultant[i] = 0;
    envelope[i] = 0;
  }
  clear_screen();
  line(380, 10, 380, 470, 7);
  locate(1, 4);
  color(10);
  print(N_("Vi = onda incidente"));
  color(13);
  print(N_("     Vr = onda refletida"));
  locate(30, 14);
  color(11);
  print(N_("Vi + Vr = onda resultante"));
}

void draw_frame() {
  if (load_phase > 45) load_phase = -45;
  if (cycles < 1) cycles = 2;
  if (cycles > 2) cycles = 1;
  if (wave_speed < 1) wave_speed = 1;
  if (wave_speed > 32) wave_speed = 32;
  if (refl_coeff < -100) refl_coeff = -100;
  if (refl_coeff > 100) refl_coeff = 100;
  const float g = float(refl_coeff) / 100;
  const float a = std::fabs(g);
  const int p = load_phase < 0 ? load_phase + 360 : load_phase;

  // The waves, column by column. The reflected wave's phase runs the other
  // way along the line (719 - i keeps the index positive), so it travels
  // back from the load; at the load it is g times the incident wave, turned
  // by the load's phase. The old sums stay on the screen in blue.
  for (int i = 0; i < columns; ++i) {
    const int16_t r = to_i16(float(sine60[(719 - i * cycles + p + time_phase) % 360]) * g);
    pset(x_line + i, wave_row - reflected[i], 0);
    pset(x_line + i, wave_row - r, 13);
    const int16_t v = sine60[(time_phase + i * cycles) % 360];
    pset(x_line + i, wave_row - incident[i], 0);
    pset(x_line + i, wave_row - v, 10);
    const int16_t s = int16_t(r + v);
    pset(x_line + i, sum_row - resultant[i], 1);
    pset(x_line + i, sum_row - s, 11);
    reflected[i] = r;
    incident[i] = v;
    resultant[i] = s;
    if (s > envelope[i]) envelope[i] = s;
  }

  time_phase = int16_t(time_phase - wave_speed);
  if (time_phase < 0) {
    time_phase = int16_t(time_phase + 360);
    first_period = 0;
  }
  // After a whole period every column has passed its highest value.
  if (first_period == 0) {
    for (int i = 0; i < columns; ++i) pset(x_line + i, sum_row - envelope[i], 14);
    color(14);
    locate(13, 18);
    print(N_("onda estacionaria"));
  }

  // Upper half: the amplitudes |Vi| and Vr beside the waves.
  dotted_line(10, 40, 550, 40);
  dotted_line(10, 160, 380, 160);
  dotted_line(10, 100 - 60 * g, 440, 100 - 60 * g);
  line(485, 40, 485, 100, 10);
  line(425, 100 - 60 * g, 425, 100, 13);
  line(10, 100, 550, 100, 7);
  color(10);
  locate(5, 63);
  print(N_("Vi"));
  color(13);
  locate(refl_coeff >= 0 ? 5 : 8, 55);
  print(N_("Vr"));
  if (refl_coeff != 0) {
    locate(17, 55);
    print(N_("+|Vr|"));
    locate(18, 55);
    print(N_("-|Vr|"));
  }
  color(7);
  locate(9, 60);
  print(N_("    Vr/Vi = "));
  color(15);
  print(picture("+#.#", g));

  // Lower half: |Vi| and the swing of the reflection around it, and the
  // envelope's bounds Vmax and Vmin across the whole width.
  line(485, 270, 485, 330, 10);
  dotted_line(10, 450, 380, 450);
  line(425, 270 - 60 * a, 425, 270 + 60 * a, 13);
  color(10);
  locate(20, 57);
  print(N_("|Vi|"));
  color(14);
  locate(20, 75);
  print(N_("Vmax"));
  color(11);
  locate(20, 66);
  print(N_("Vmin"));
  line(10, 330, 630, 330, 7);
  const int16_t v_max = to_i16(60 * a + 60);
  const int16_t v_min = to_i16(60 - 60 * a);
  line(580, 330 - v_max, 580, 330, 14);
  line(560, 330 - v_min, 560, 330, 11);
  dotted_line(10, 210, 400, 210);
  dotted_line(10, 270, 490, 270);
  dotted_line(10, 330 - v_min, 630, 330 - v_min);
  dotted_line(10, 330 - v_max, 630, 330 - v_max);
  for (const int x : {290, 200, 110, 20}) dotted_line(x, 20, x, 460);

  color(7);
  locate(12, 46);
  print(N_("Carga :"));
  color(15);
  print_line(load_text(a));
  color(7);
  locate(12, 2);
  print(N_("Gerador"));

  color(14);
  locate(25, 53);
  print(N_("ROE = "));
  color(7);
  print(N_("Vmax/Vmin ="));
  color(15);
  // A total reflection (open or short line) has no minimum: the ratio is
  // infinite.
  print(a < 1 ? picture("###.##", (1 + a) / (1 - a)) : std::string(N_(" Infinita")));
}

}  // namespace standing

void run_standing_waves() {
  screen_mode(ScreenMode::graphics_640x480);
  standing::enter();
  bool help = true;
  for (;;) {
    if (help) {
      draw_help();
      wait_key();  // any key, Esc too, starts the animation
      clear_screen();
      help = false;
    }
    standing::reset();

    // One frame of the animation per displayed frame: the phase moves by
    // wave_speed degrees 60 times a second, a period in 3 s at the entry
    // speed of 2 degrees.
    bool reset = false;
    while (!reset && !help) {
      standing::draw_frame();
      wait_frame();
      const std::string key = inkey();
      if (key == keys::esc) return;
      if (key == "?") {
        help = true;
      } else if (key == "p" || key == "P") {
        wait_key();
      } else {
        // Extended keys by their scan code, the last character.
        switch (last_code(key)) {
          case 72:  // Up
            standing::refl_coeff = int16_t(standing::refl_coeff + 10);
            reset = true;
            break;
          case 80:  // Down
            standing::refl_coeff = int16_t(standing::refl_coeff - 10);
            reset = true;
            break;
          case 73:  // Page Up: faster
            standing::wave_speed = int16_t(standing::wave_speed * 2);
            break;
          case 81:  // Page Down: slower; 1 halves to 0, held at 1 by the next frame
            standing::wave_speed = to_i16(standing::wave_speed / 2.0);
            break;
          case 75:  // Left
            standing::cycles = int16_t(standing::cycles + 1);
            reset = true;
            break;
          case 77:  // Right
            standing::load_phase = int16_t(standing::load_phase + 45);
            reset = true;
            break;
          default:
            break;
        }
      }
    }
  }
}
