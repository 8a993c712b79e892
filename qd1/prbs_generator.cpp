// SPDX-License-Identifier: GPL-3.0-or-later
// Pseudo-random sequence generator: a linear feedback shift register of m
// stages whose input is the XOR of stage m and stage y, that is the feedback
// polynomial 1 + x^y + x^m. Started with every stage at 1, the register is
// clocked through the steps 0 to 2^m - 1, one printed line per step, and
// every return to the starting state is marked. The polynomial is maximal
// when the first return comes after 2^m - 1 steps: the register then passes
// through every state but the all-zero one.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "qd1.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

void run_prbs_generator() {
  for (;;) {  // one exercise; Enter at its end starts the next one
    clear_screen();
    color(15);
    print_line(N_("  Gerador de Sequencia Pseudo Aleatoria  GSPA  ( Sequencia recursiva linear )"));
    print_line();

    // Stage 1 is the input and the most significant bit, stage m the output;
    // element 0 is not used.
    int32_t reg[31] = {};
    int32_t next_reg[31] = {};
    int32_t start_value = 0, value = 0, period = 0;

    int32_t stages = 0;
    for (;;) {
      // Esc gives the exercise up: otherwise, once m is typed, only a valid
      // y would lead out.
      const std::optional<double> m = input_number_or_esc(N_(" Numero total de estagios (m) ="), {.stay = true});
      if (!m) return;
      stages = to_i32(*m);
      if (stages == 0) return;
      if (stages < 2) {
        print_line(N_("  erro !"));
      } else if (stages > 23) {  // 2^m must stay a 32-bit integer
        print_line("  < 24 !");
      } else {
        print_line();
        break;
      }
    }
    int32_t tap = 0;
    for (;;) {
      const std::optional<double> y = input_number_or_esc(N_(" Numero da segunda tomada (y) ="), {.stay = true});
      if (!y) return;
      tap = to_i32(*y);
      if (tap >= stages || tap < 1) {
        print_line(N_("  erro !"));
      } else {
        break;
      }
    }

    // Powers of two in floating point, rounded to integers: all exact here.
    int32_t two_to[24];
    for (int k = 0; k <= 23; ++k) two_to[k] = to_i32(std::pow(2.0, k));

    const int32_t max_states = two_to[stages] - 1;
    print_line();
    print(N_(" Sequencia maxima possivel :"));
    print(num(max_states));
    print_line();
    print_line();

    for (int32_t j = 1; j <= stages; ++j) {
      reg[j] = 1;
      start_value = start_value + two_to[j - 1] * reg[j];
    }

    // The run: one line per clock step, state as stages and as a binary number.
    for (int32_t step = 0; step <= max_states; ++step) {
      value = 0;
      print(picture("#####", step));
      print(" -  ");
      for (int32_t j = 1; j <= stages; ++j) {
        print(num(reg[j]));
        value = value + two_to[stages - j] * reg[j];
      }
      print(" = ");
      print(num(value));
      if (value == start_value) {
        print(N_(" * inicio"));
        if (period == 0) period = step;  // step 0 leaves it 0: the first return counts
      }
      print_line();

      // Clock: every stage moves one place towards the output, the input
      // takes the feedback of the output stage and of the tap.
      for (int32_t j = 1; j <= stages - 1; ++j) next_reg[j + 1] = reg[j];
      next_reg[1] = reg[stages] ^ reg[tap];
      for (int32_t j = 1; j <= stages; ++j) reg[j] = next_reg[j];

      const std::string key = inkey();
      if (key == keys::enter) {
        wait_key();  // the key that ends the pause only releases it, Esc too
      } else if (key == keys::esc) {
        return;
      }
    }

    print(N_(" O polinomio 1+x"));
    print(num(tap));
    print(N_("+x"));
    print(num(stages));
    print(N_(" gera "));
    if (period == max_states) {
      print(N_("a sequencia maxima possivel de"));
      print(num(max_states));
      print_line(N_("estados."));
    } else {
      print(N_("uma sequencia de apenas"));
      print(num(period));
      print_line(N_("estados"));
      print(N_(" de um maximo de "));
      print(num(max_states));
    }
    print(N_("                                               (esc=sai  enter=outra)"));

    for (;;) {
      const std::string key = wait_key();
      if (key == keys::esc) return;
      if (key == keys::enter) break;
    }
  }
}
