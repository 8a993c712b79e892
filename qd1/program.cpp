// SPDX-License-Identifier: GPL-3.0-or-later
// qd1 (QD-1): signals and modulation: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd1.h"

#include <cmath>
#include <string>
#include <string_view>

#include "qd1/qam_tables.h"
#include "simcore/console.h"
#include "simcore/i18n.h"
#include "simcore/menu.h"
#include "simcore/numeric.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

const MenuLayout layout = {
    .title = N_(" SIMULADOR  DIDATICO  QD-1"),
    .frame_bottom = 448,
    .frame_colour = 6,
    .title_row = 2,
    .title_box = {160, 9, 480, 53},
    .author_row = 3,
    .subtitle = "",
    .items =
        {
            {N_("Espectro e forma de onda : teorema de Fourier."), 6, 10},
            {N_("Espectro e forma de onda de um sinal quadrado."), 8, 10},
            {N_("Espectros de sinais no formato : NRZ, RZ, CMI e AMI."), 10, 10},
            {N_("Relação entre sinal e ruido com mesmo valor de pico."), 12, 10},
            {N_("Efeito do retardo de grupo na transmissão de simbolos."), 14, 10},
            {N_("Principio da modulação QAM. Relacação Tom de Teste/Sinal QAM."), 16, 10},
            {N_("Efeito da relação sinal/ruido na constelação QAM."), 18, 10},
            {N_("Tremor de fase em sinal senoidal (phase jitter)."), 20, 10},
            {N_("Composição da onda quadrada com n harmonicos impares."), 22, 10},
            {N_("Gerador de Sequencia Pseudo Aleatoria."), 24, 10},
        },
    .end_row = 26,
    .end_col = 10,
    .hint_col = 47,
    .box_left = 40,
    .box_right = 600,
    .box_offset = 40,
    .fixed_frames = false,
    .clear_after_enter = true,
    .exit_variant = ExitVariant::mode_clear_line_blank,
};

}  // namespace

// ---- start-up tables: the 16-QAM symbols -----------------------------------

namespace qam {

int16_t q_level[symbols + 1];
int16_t i_level[symbols + 1];
std::string symbol_bits[symbols + 1];
int16_t ring[symbols + 1];
int16_t phase_index[symbols + 1];
float ring_amplitude[4];
float carrier_table[25 * symbols];

namespace {

// The twenty symbols as lists of comma-separated values, in symbol order.
constexpr std::string_view q_level_list = " 1,3,4,2,1,2,4,3,1,4,3,2,1,2,3,4,1,3,4,2";
constexpr std::string_view i_level_list = " 2,3,4,1,3,4,1,2,4,2,4,3,1,2,1,3,2,3,4,1";
constexpr std::string_view bits_list_1_to_10 = " 0001,1111,1010,0100,0011,0110,1000,1101,0010,1001";
constexpr std::string_view bits_list_11_to_20 = " 1110,0111,0000,0101,1100,1011,0001,1111,1010,0100";
constexpr std::string_view ring_list = " 2,1,3,2,2,2,3,1,3,2,2,1,3,1,2,2,2,1,3,2";
constexpr std::string_view phase_index_list = " 4,11,11,6,3,1,8,8,2,9,12,2,5,5,7,10,4,11,11,6";

// The next value of a list, without its blanks; the rest of the list
// moves past it.
std::string_view next_value(std::string_view& rest) {
  const size_t comma = rest.find(',');
  std::string_view value = rest.substr(0, comma);
  rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return value;
}

void read_levels(std::string_view list, int16_t* table) {
  for (int n = 1; n <= symbols; ++n) table[n] = to_i16(val(next_value(list)));
}

}  // namespace

void fill_qam_tables() {
  read_levels(q_level_list, q_level);
  read_levels(i_level_list, i_level);
  read_levels(ring_list, ring);
  read_levels(phase_index_list, phase_index);
  std::string_view first = bits_list_1_to_10, second = bits_list_11_to_20;
  for (int n = 1; n <= symbols; ++n) symbol_bits[n] = std::string(next_value(n <= 10 ? first : second));

  // sqrt 2, sqrt 10 and sqrt 18 to three figures, 24 pixels a unit.
  ring_amplitude[1] = 24.0f * 1.41f;
  ring_amplitude[2] = 24.0f * 3.16f;
  ring_amplitude[3] = 24.0f * 4.24f;
  // One carrier cycle per symbol at its ring's amplitude and the phase of its
  // sector (with 6.283 for two pi and 57.3 degrees a radian).
  for (int r = 1; r <= symbols; ++r)
    for (int o = 0; o <= 24; ++o) {
      const float angle = float(o) * 6.283f / 25.0f + float(30 * phase_index[r] - 15) / 57.3f;
      carrier_table[25 * (r - 1) + o] = single(std::sin(double(angle))) * ring_amplitude[ring[r]];
    }
}

}  // namespace qam

const Program& qd1_program() {
  static const Program program = {
      .name = "qd1",
      .layout = &layout,
      .sims =
          {
              run_fourier_synth,  // 1
              run_pulse_train,  // 2
              run_line_code_spectra,  // 3
              run_signal_noise_peak,  // 4
              run_group_delay,  // 5
              run_qam_principle,  // 6
              run_qam_noise,  // 7
              run_phase_jitter,  // 8
              run_odd_harmonics,  // 9
              run_prbs_generator,  // 10
          },
      .startup = qam::fill_qam_tables,
  };
  return program;
}
